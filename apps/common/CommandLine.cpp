/*
 * Turns CLI11's parse errors into one readable line and an exit status. Parse runs the parser and
 * catches what it throws; Exit then separates requests such as --help from real refusals and
 * prints the latter through Readable. Readable works on text alone, matching CLI11's message
 * against known wordings, so a message it does not recognise passes through nearly unchanged.
 */
#include "CommandLine.h"

#include <cstdio>
#include <regex>

#include "engine/TextExcerpt.h"

namespace mb::cli {

void AddVersion(CLI::App& app, const std::string& program) {
  app.set_version_flag("--version", program + " " + BuildVersion(), "Print the version and exit");
}

std::string Readable(const CLI::Error& error) {
  // CLI11 2.1's wordings, each with what a person typed put back in.
  struct Rewording {
    std::regex pattern;
    const char* replacement;
  };
  // The first pattern that matches wins, so a special case must stand before its general form: "At
  // Most 1" before "At Most (\d+)", and "got 0" before "got (\d+)". The table is static because
  // compiling this many expressions is slow.
  static const Rewording kRewordings[] = {
      {std::regex(R"(^(\S+): At Most 1 required but received (\d+)$)"), "$1 takes one value; it was given $2"},
      {std::regex(R"(^(\S+): At Most (\d+) required but received (\d+)$)"), "$1 takes at most $2 values; it was given $3"},
      {std::regex(R"(^(\S+): At least (\d+) required but received (\d+)$)"), "$1 needs at least $2 values; it was given $3"},
      {std::regex(R"(^(\S+): \d+ required (\S+) missing$)"), "$1 needs a value ($2)"},
      {std::regex(R"(^Expected exactly 1 arguments to (\S+), got 0$)"), "$1 needs a value"},
      {std::regex(R"(^Expected exactly (\d+) arguments to (\S+), got (\d+)$)"), "$2 takes $1 values; it was given $3"},
      {std::regex(R"(^Could not convert: (\S+) = (.*)$)"), "$1 cannot be '$2'"},
      {std::regex(R"(^The value (.*) is not an allowed value for (\S+)$)"), "$2 cannot be '$1'"},
      {std::regex(R"(^The following arguments? (?:was|were) not expected: (.*)$)"), "not an option of this program: $1"},
      {std::regex(R"(^(\S+) excludes (\S+)$)"), "$1 and $2 cannot be given together"},
      {std::regex(R"(^(\S+) requires (\S+)$)"), "$1 needs $2 as well"},
      {std::regex(R"(^(\S+) is required$)"), "$1 must be given"},
      {std::regex(R"(^(\S+): (.*) not in \{(.*)\}$)"), "$1 must be one of $3, not '$2'"},
      {std::regex(R"(^(\S+) was not readable \(missing\?\)$)"), "cannot read $1"},
  };
  // The message may quote an argument of any length and bytes.
  std::string text = Excerpt(error.what(), 200);
  // Range errors are handled apart from the table because their bounds need a second pass after
  // matching.
  static const std::regex kRange(R"(^(\S+): Value (.*) not in range (.*)$)");
  if (std::smatch range; std::regex_match(text, range, kRange)) {
    // A floating-point range is written with six decimals ("0.000000 to 1.000000"); the value as typed.
    const std::string bounds = std::regex_replace(range[3].str(), std::regex(R"((\d+\.\d*?)0+\b)"), "$1");
    // The step above leaves a bare point behind: "0.000000 to 1.000000" becomes "0. to 1.", and
    // this one makes it "0 to 1". A bound such as "0.500000" ends as "0.5", its point kept because
    // a digit follows.
    return range[1].str() + " must be in the range " + std::regex_replace(bounds, std::regex(R"(\.(?=\D|$))"), "") +
           ", not " + range[2].str();
  }
  for (const Rewording& r : kRewordings) {
    if (std::regex_search(text, r.pattern)) {
      text = std::regex_replace(text, r.pattern, r.replacement);
      break;
    }
  }
  // A flag's internal name ("server.++" for a repeated section key and the like) reads as noise.
  text = std::regex_replace(text, std::regex(R"(\.\+\+)"), "");
  return text;
}

int Exit(CLI::App& app, const std::string& program, const CLI::ParseError& error) {
  if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
    return app.exit(error);  // --help or --version, on stdout
  }
  std::fprintf(stderr, "%s: %s (see --help)\n", program.c_str(), Readable(error).c_str());
  return kUsageError;
}

std::optional<int> Parse(CLI::App& app, const std::string& program, int argc, char** argv) {
  try {
    // CLI11 also throws for --help and --version, so those come through the catch and return
    // status 0 rather than nullopt.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return Exit(app, program, error);
  }
  return std::nullopt;
}

}  // namespace mb::cli
