#pragma once
// What the five programs' command lines share: `--version`, and one way of refusing a command
// line (one readable line on stderr, exit status 2).

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace mb::cli {

// The status of a refused command line, in every program.
constexpr int kUsageError = 2;

// The project's version, and the commit it was built from when built from a checkout.
const char* BuildVersion();

// Adds --version, which prints "PROGRAM VERSION" and ends with status 0.
void AddVersion(CLI::App& app, const std::string& program);

// The status to end with after a parse error: 0 after --help or --version (printed), otherwise
// kUsageError with "PROGRAM: why (see --help)" on stderr.
int Exit(CLI::App& app, const std::string& program, const CLI::ParseError& error);

// Parses argv; the status to end with when the program should not go on.
std::optional<int> Parse(CLI::App& app, const std::string& program, int argc, char** argv);

// CLI11's message for an error, reworded where it names its internals ("At Most 1 required",
// "server.++") instead of the option a person typed.
std::string Readable(const CLI::Error& error);

}  // namespace mb::cli
