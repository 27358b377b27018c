#pragma once
// Runs a program to its end, as an operator would from a shell, and keeps what it wrote.

#include <string>
#include <vector>

namespace mb::test {

struct ProgramResult {
  int Status = -1;  // the exit status, or -1 when it did not exit normally
  std::string Output;  // standard output and standard error together
};

// args[0] is the program's path; env entries ("NAME=value") are set over this process's own.
ProgramResult RunProgram(std::vector<std::string> args, const std::vector<std::string>& env = {});

}  // namespace mb::test
