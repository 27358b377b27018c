/*
 * Declares the service settings on a CLI11 app and parses the command line together with an
 * optional settings file. AddServiceOptions binds each option to a field of the caller's struct,
 * so that struct must outlive the parse. ParseOrExit then runs the parse, during which the
 * validators built by OffWhenEmpty let an empty value through as "off". It turns each CLI11 parse
 * error into an exit status, rewording the ones caused by unknown names in the settings file.
 */
#include "ServiceOptions.h"

#include <cstdio>
#include <string_view>

#include "CommandLine.h"
#include "MetricsAddress.h"

namespace mb {

void AddServiceOptions(CLI::App& app, ServiceOptions& options) {
  // The empty default means no file is read unless --config names one.
  app.set_config("--config", "",
                 "Read settings from this file: one 'name = value' a line, named as the long options without "
                 "'--'; options given on the command line win over the file")
      ->type_name("FILE");
  // A misspelt setting would otherwise be dropped without a word.
  app.allow_config_extras(CLI::config_extras_mode::error);
  app.add_option("--log-format", options.LogFormat, "text (key=value lines) or json (one JSON object a line)")
      ->capture_default_str()
      ->check(CLI::IsMember({"text", "json"}));
  const CLI::Validator address(
      [](std::string& text) {
        // CLI11 takes an empty string from a validator as acceptance and any other text as the
        // error. Only the text is stored; the parsed address is dropped here, and main parses it
        // again when it starts the endpoint.
        std::string why;
        return ParseMetricsAddress(text, why) ? std::string() : why;
      },
      "HOST:PORT");
  app.add_option("--metrics-address", options.MetricsAddress,
                 "Serve Prometheus metrics over HTTP at http://HOST:PORT/metrics (off when not given)")
      ->check(OffWhenEmpty(address, ""));
  // The check covers only that the file exists. Its content is read later in main by
  // ReadDirectoryKey, whose failure has an exit status of its own.
  app.add_option("--directory-key-file", options.DirectoryKeyFile,
                 "File holding the key every server of the service shares (at least 16 bytes): records in the "
                 "--redis directory are signed with it, and records not signed with it are ignored "
                 "(docs/directory.md). Unset, the directory is trusted as it is")
      ->type_name("FILE")
      ->check(OffWhenEmpty(CLI::ExistingFile, ""));
}

CLI::Validator OffWhenEmpty(CLI::Validator check, std::string off) {
  // The check is copied into the lambda, so the caller's validator may be a local or a temporary.
  // It is not moved, because its description is read from the same object in this call.
  return CLI::Validator(
      [check, off](std::string& value) mutable -> std::string {
        // A validator may rewrite the text before CLI11 converts it. With Range(0, 65535) and off
        // "-1", an empty value is stored as -1 although the range would refuse a typed -1; "70000"
        // still reaches the range and fails.
        if (value.empty()) {
          value = off;
          return {};
        }
        return check(value);
      },
      check.get_description());
}

std::optional<int> ParseOrExit(CLI::App& app, int argc, char** argv) {
  cli::AddVersion(app, "marbleton-server");
  try {
    // CLI11 reports by exception, --help and --version included. ConfigError derives from
    // ParseError, so its handler has to stand first or the general one would take it.
    app.parse(argc, argv);
  } catch (const CLI::ConfigError& error) {
    // CLI11 words every unknown name as a parse failure; say what it means here.
    static constexpr std::string_view kUnparsed = "INI was not able to parse ";
    const std::string what = error.what();
    // rfind with position 0 is a starts-with test. Without the prefix the name stays empty, and
    // the error keeps CLI11's own wording through cli::Exit.
    const std::string name = what.rfind(kUnparsed, 0) == 0 ? what.substr(kUnparsed.size()) : "";
    const std::string file = app.get_config_ptr() ? app.get_config_ptr()->as<std::string>() : "";
    if (name.empty()) return cli::Exit(app, "marbleton-server", error);
    // CLI11 reads "[name]" as a section and reports it as "name.++".
    static constexpr std::string_view kSection = ".++";
    // The strict size comparison leaves at least one character for the section name: "server.++"
    // has 9 characters, and cutting the last 3 gives [server].
    if (name.size() > kSection.size() && name.compare(name.size() - kSection.size(), kSection.size(), kSection) == 0) {
      std::fprintf(stderr, "marbleton-server: the settings file %s has a section [%s]; settings take no sections, "
                   "one 'name = value' a line (see --help)\n",
                   file.c_str(), name.substr(0, name.size() - kSection.size()).c_str());
      return cli::kUsageError;
    }
    std::fprintf(stderr,
                 "marbleton-server: the settings file %s has no setting named \"%s\" (settings are the long "
                 "options without '--', one 'name = value' a line, with no [sections]; see --help)\n",
                 file.c_str(), name.c_str());
    return cli::kUsageError;
  } catch (const CLI::ParseError& error) {
    return cli::Exit(app, "marbleton-server", error);
  }
  return std::nullopt;
}

}  // namespace mb
