#pragma once
// The options that let marbleton-server run as a service: a settings file read beside the
// flags, the log's format, the metrics endpoint's address, and the key of the shared directory.

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace mb {

struct ServiceOptions {
  std::string LogFormat = "text";
  std::string MetricsAddress;  // empty: no metrics endpoint
  std::string DirectoryKeyFile;  // empty: the shared directory's records are not signed
};

void AddServiceOptions(CLI::App& app, ServiceOptions& options);

// A settings file lists every setting, so an empty value must mean "off" rather than a bad one:
// an empty value becomes off and passes; any other is checked.
CLI::Validator OffWhenEmpty(CLI::Validator check, std::string off);

// Parses the command line and the settings file it names; the exit status when the program
// should end here (after --help, or with the error written out).
std::optional<int> ParseOrExit(CLI::App& app, int argc, char** argv);

}  // namespace mb
