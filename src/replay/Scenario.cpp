/*
 * Converts between scenario text and a checked Scenario. ParseScenario runs the depth-limited JSON
 * parser and then Parse, which stops at the first bad field by throwing Fail; ParseScenario turns
 * that into a returned error. Parse reads the turns before the timing, because the timing must
 * match their number. WriteScenario produces the same form, so its output can be read back.
 */
#include "replay/Scenario.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "board/BoardGeometry.h"
#include "board/BoardState.h"
#include "board/FieldObjectTypes.h"
#include "engine/TextExcerpt.h"
#include "replay/JsonInput.h"

namespace mb {

namespace {

using nlohmann::json;

// The format nests three deep (the timing pairs); a little room for later fields.
constexpr int kMaxScenarioDepth = 8;
// Small enough for an int, which the timing pairs are stored as.
constexpr long long kMaxTimingFrames = 1000000;

// Carries the message out of the nested checks; it is thrown and caught only within this file.
struct Fail {
  std::string message;
};

// Reads an array whose entries all lie from low to high. Without a length, any number of entries
// is accepted, including none. The bounds are ints, so the narrowing cast below cannot lose
// anything. The field must exist, as at() throws the library's exception otherwise.
std::vector<int> IntArray(const json& doc, const char* field, std::optional<std::size_t> length, int low, int high) {
  const json& value = doc.at(field);
  if (!value.is_array()) {
    throw Fail{std::string("\"") + field + "\" must be an array"};
  }
  if (length && value.size() != *length) {
    throw Fail{std::string("\"") + field + "\" must hold " + std::to_string(*length) + " entries, not " +
               std::to_string(value.size())};
  }
  std::vector<int> out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const json& v = value[i];
    const auto code = WholeNumberIn(v, low, high);
    if (!code) {
      throw Fail{std::string("\"") + field + "\"[" + std::to_string(i) + "] must be a whole number from " +
                 std::to_string(low) + " to " + std::to_string(high) + ", not " + ShownValue(v)};
    }
    out.push_back(static_cast<int>(*code));
  }
  return out;
}

Scenario Parse(const json& doc) {
  if (!doc.is_object()) {
    throw Fail{"a scenario must be a JSON object"};
  }
  for (const char* required : {"board", "preview", "turns"}) {
    if (!doc.contains(required)) {
      throw Fail{std::string("\"") + required + "\" is missing"};
    }
  }
  Scenario s;
  // Only the board admits -1, the empty cell; previews, draws and turns start at 0. The fixed
  // length of 25 also keeps the copy within the array.
  const auto board = IntArray(doc, "board", 25, -1, kBlockTypeCount - 1);
  std::copy(board.begin(), board.end(), s.board.begin());
  // The message gives the position in both forms: column 2, row 3 is entry 5 * 3 + 2 = 17.
  if (Cell floating; FindFloatingBlock(BoardState(s.board), floating)) {
    throw Fail{"\"board\"[" + std::to_string(5 * floating.y + floating.x) + "]: a block at column " +
               std::to_string(floating.x) + ", row " + std::to_string(floating.y) + " stands above an empty cell"};
  }
  const auto preview = IntArray(doc, "preview", 3, 0, kBlockTypeCount - 1);
  std::copy(preview.begin(), preview.end(), s.preview.begin());
  if (doc.contains("draws")) {
    s.draws = IntArray(doc, "draws", std::nullopt, 0, kBlockTypeCount - 1);
  }
  s.turns = IntArray(doc, "turns", std::nullopt, 0, kSlotCount - 1);
  if (doc.contains("first")) {
    // Indexing a const document requires the key to exist, so each optional field is tested with
    // contains first.
    const json& first = doc["first"];
    if (!first.is_string() || (first != "local" && first != "opponent")) {
      throw Fail{"\"first\" must be \"local\" or \"opponent\", not " + ShownValue(first)};
    }
    s.opponentFirst = first == "opponent";
  }
  if (doc.contains("multiplier")) {
    const json& m = doc["multiplier"];
    // A value that is not a number becomes 0 and so fails the same range test. That test is
    // written as a negation so that NaN would fail it too.
    const double asked = m.is_number() ? m.get<double>() : 0.0;
    // Checked also as the float it is played as: 1e-50 is above 0 only as a double.
    if (!(asked > 0.0 && asked <= 1000.0) || !std::isnormal(static_cast<float>(asked))) {
      throw Fail{"\"multiplier\" must be a number above 0 and at most 1000, not " + ShownValue(m)};
    }
    s.multiplier = static_cast<float>(asked);
  }
  if (doc.contains("seed")) {
    const json& seed = doc["seed"];
    // WholeNumberIn stops at the largest long long, whereas a seed may use all 64 unsigned bits,
    // so only the sign is checked here.
    if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<long long>() >= 0)) {
      throw Fail{"\"seed\" must be a whole number of at least 0, not " + ShownValue(seed)};
    }
    s.seed = seed.get<std::uint64_t>();
  }
  if (doc.contains("dummy")) {
    if (!doc["dummy"].is_boolean()) {
      throw Fail{"\"dummy\" must be true or false"};
    }
    s.dummy = doc["dummy"].get<bool>();
  }
  // An empty list is what a scenario without timing is written with.
  if (doc.contains("timing") && !(doc["timing"].is_array() && doc["timing"].empty())) {
    const json& timing = doc["timing"];
    // For 12 turns, 11 pairs are refused; only a completely empty list may differ from the number
    // of turns.
    if (!timing.is_array() || timing.size() != s.turns.size()) {
      throw Fail{"\"timing\" must be an array with one [select, push] pair per turn"};
    }
    for (std::size_t i = 0; i < timing.size(); ++i) {
      const json& pair = timing[i];
      auto frames = [](const json& v) { return WholeNumberIn(v, -1, kMaxTimingFrames).has_value(); };
      if (!pair.is_array() || pair.size() != 2 || !frames(pair[0]) || !frames(pair[1])) {
        throw Fail{"\"timing\"[" + std::to_string(i) + "] must be [select, push] frame counts from -1 to " +
                   std::to_string(kMaxTimingFrames)};
      }
      s.timing.push_back({pair[0].get<int>(), pair[1].get<int>()});
    }
  }
  return s;
}

}  // namespace

std::variant<Scenario, ScenarioError> ParseScenario(const std::string& text) {
  ParsedJson parsed = ParseJsonInput(text, kMaxScenarioDepth);
  if (!parsed.error.empty()) {
    return ScenarioError{parsed.error};
  }
  try {
    return Parse(parsed.doc);
  } catch (const Fail& f) {
    return ScenarioError{f.message};
  } catch (const json::exception& e) {
    // Catches what the library itself throws while fields are read, cut to a short line like the
    // other errors.
    return ScenarioError{Excerpt(e.what(), 160)};
  }
}

std::string WriteScenario(const Scenario& s) {
  json doc;
  doc["board"] = s.board;
  doc["preview"] = s.preview;
  doc["draws"] = s.draws;
  doc["turns"] = s.turns;
  doc["first"] = s.opponentFirst ? "opponent" : "local";
  // Left out when unset, because the parser would refuse a null multiplier.
  if (s.multiplier) {
    doc["multiplier"] = *s.multiplier;
  }
  doc["seed"] = s.seed;
  doc["dummy"] = s.dummy;
  doc["timing"] = s.timing;
  return doc.dump() + "\n";
}

}  // namespace mb
