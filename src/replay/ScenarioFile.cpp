/*
 * Reads a scenario file within the size limit and passes its text to ParseScenario, naming the
 * file in the error if either step fails.
 */
#include "replay/ScenarioFile.h"

#include "engine/BoundedFile.h"
#include "engine/TextExcerpt.h"

namespace mb {

std::variant<Scenario, ScenarioError> LoadScenarioFile(const std::string& path) {
  const std::string shown = Excerpt(path, 200);
  FileText file = ReadBoundedFile(path, kMaxScenarioFileBytes);
  if (!file.error.empty()) {
    return ScenarioError{"cannot read scenario file " + shown + ": " + file.error};
  }
  auto parsed = ParseScenario(file.text);
  // Edits the error inside the variant; a parsed scenario passes through unchanged.
  if (auto* error = std::get_if<ScenarioError>(&parsed)) {
    error->message = shown + ": " + error->message;
  }
  return parsed;
}

}  // namespace mb
