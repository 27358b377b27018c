// Scenario files: what is accepted, and every malformed one refused with the field named.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "replay/Scenario.h"

namespace mb {
namespace {

// Each test hands JSON text to ParseScenario, which returns either a Scenario or a ScenarioError,
// and checks which of the two came back before reading it. Accepted scenarios also go through
// WriteScenario and are parsed again. Refused ones come from a table whose texts are mostly made
// by With, which swaps one field of a valid base so that a single thing is wrong. This text sets
// the optional fields too, and its three timing pairs match its three turns.
const char* const kValid =
    R"({"board":[1,1,2,3,4, 5,2,2,6,4, 3,6,6,5,1, -1,-1,-1,-1,-1, -1,-1,-1,-1,-1],
        "preview":[1,4,5], "draws":[0,6], "turns":[0,7,14], "first":"opponent", "multiplier":1.5,
        "seed":42, "dummy":true, "timing":[[30,60],[-1,-1],[10,40]]})";

TEST(Scenario, ValidFileReadsEveryField) {
  auto parsed = ParseScenario(kValid);
  // The message after the macro is evaluated only when the check fails, so std::get<ScenarioError>
  // does not throw on a good parse.
  ASSERT_TRUE(std::holds_alternative<Scenario>(parsed)) << std::get<ScenarioError>(parsed).message;
  const Scenario& s = std::get<Scenario>(parsed);
  EXPECT_EQ(s.board[0], 1);
  EXPECT_EQ(s.board[24], -1);
  EXPECT_EQ(s.preview, (std::array<int, 3>{1, 4, 5}));
  EXPECT_EQ(s.draws, (std::vector<int>{0, 6}));
  EXPECT_EQ(s.turns, (std::vector<int>{0, 7, 14}));
  EXPECT_TRUE(s.opponentFirst);
  EXPECT_EQ(s.multiplier, 1.5f);
  EXPECT_EQ(s.seed, 42u);
  EXPECT_TRUE(s.dummy);
  EXPECT_EQ(s.timing[1], (std::array<int, 2>{-1, -1}));

  // Writing and reading again gives the same scenario.
  auto again = ParseScenario(WriteScenario(s));
  ASSERT_TRUE(std::holds_alternative<Scenario>(again));
  // The two written texts are compared, so the test needs no equality operator on Scenario.
  EXPECT_EQ(WriteScenario(std::get<Scenario>(again)), WriteScenario(s));
}

TEST(Scenario, OptionalFieldsDefault) {
  // The board and preview are given and the turns are present but empty, which is accepted: a
  // scenario may list no turns at all.
  auto parsed = ParseScenario(R"({"board":[0,1,2,3,4,5,6,0,1,2,3,4,5,6,0,1,2,3,4,5,6,0,1,2,3],
                                  "preview":[0,0,0],"turns":[]})");
  ASSERT_TRUE(std::holds_alternative<Scenario>(parsed));
  const Scenario& s = std::get<Scenario>(parsed);
  EXPECT_FALSE(s.opponentFirst);
  EXPECT_FALSE(s.multiplier);
  EXPECT_EQ(s.seed, 0u);
  EXPECT_TRUE(s.draws.empty());
  EXPECT_TRUE(s.timing.empty());
}

// A written scenario must stay readable when it has turns but no timing. Timing that is given
// needs one pair per turn, so the writer must not turn its absence into something the reader
// refuses.
TEST(Scenario, ScenarioWithoutTimingReadsBackAsWritten) {
  auto parsed = ParseScenario(R"({"board":[0,1,2,3,4,5,6,0,1,2,3,4,5,6,0,1,2,3,4,5,6,0,1,2,3],
                                  "preview":[0,0,0],"turns":[3,4]})");
  ASSERT_TRUE(std::holds_alternative<Scenario>(parsed));
  const std::string written = WriteScenario(std::get<Scenario>(parsed));
  auto again = ParseScenario(written);
  ASSERT_TRUE(std::holds_alternative<Scenario>(again)) << std::get<ScenarioError>(again).message << "\n" << written;
  EXPECT_TRUE(std::get<Scenario>(again).timing.empty());
  EXPECT_EQ(WriteScenario(std::get<Scenario>(again)), written);
}

// The text is a std::string because many cases are built at run time, some of them over a megabyte
// long.
struct Malformed {
  const char* name;
  std::string text;
  const char* mentions;  // the error must name this
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const Malformed& c, std::ostream* out) { *out << c.name; }

// Returns a small valid scenario with one field's value replaced, or added when the base lacks it.
// The value is pasted in raw, so it may itself be broken JSON.
std::string With(const std::string& field, const std::string& value) {
  std::string base = R"({"board":[1,1,2,3,4,5,2,2,6,4,3,6,6,5,1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1],"preview":[1,4,5],"turns":[0,7]})";
  const std::string key = "\"" + field + "\":";
  const auto at = base.find(key);
  if (at == std::string::npos) {
    // Drops the closing brace and appends the field: "draws" with [1,-1] ends the text in
    // "turns":[0,7],"draws":[1,-1]}.
    return base.substr(0, base.size() - 1) + "," + key + value + "}";
  }
  // "turns" is the last field, so its list ends in "]}" where the others end in "],". Adding 1
  // steps past the bracket only, so the comma or brace stays in the tail.
  const auto end = base.find(field == "turns" ? "]}" : "],", at) + 1;
  return base.substr(0, at) + key + value + base.substr(end);
}

class MalformedScenario : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedScenario, IsRefusedNamingTheField) {
  auto parsed = ParseScenario(GetParam().text);
  // Only the first 200 bytes are printed, since some inputs are huge.
  ASSERT_TRUE(std::holds_alternative<ScenarioError>(parsed)) << GetParam().text.substr(0, 200);
  const std::string& message = std::get<ScenarioError>(parsed).message;
  EXPECT_NE(message.find(GetParam().mentions), std::string::npos) << message;
  // One short line of valid UTF-8, whatever the file held.
  EXPECT_LE(message.size(), 300u) << message.substr(0, 300);
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  // dump() throws on ill-formed UTF-8, which makes it a validity check for messages that quote the
  // input.
  EXPECT_NO_THROW((void)nlohmann::json(message).dump()) << "invalid UTF-8 in the message";
}

// The brackets balance, so the depth is the only thing wrong with the value.
std::string Nested(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Some numbers are picked for what a careless conversion makes of them. 18446744073709551615 is
// 2^64-1 and wraps to -1 as a signed int, a legal empty cell at index 15. 1e-50 is above zero as a
// double but becomes 0 as a float, and 1e400 does not fit a double. Rows hold five cells from the
// bottom up, so an empty cell 0 under a filled cell 5 is reported at index 5.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedScenario,
    ::testing::Values(
        Malformed{"NotJson", "{\"board\": [1, 2", "JSON"},
        Malformed{"NotAnObject", "[1, 2, 3]", "object"},
        Malformed{"MissingBoard", R"({"preview":[1,2,3],"turns":[]})", "\"board\""},
        Malformed{"ShortBoard", With("board", "[1,2,3]"), "\"board\""},
        Malformed{"BoardCodeTooHigh", With("board", "[7,1,2,3,4,5,2,2,6,4,3,6,6,5,1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1]"), "\"board\"[0]"},
        Malformed{"BoardCodeTooLow", With("board", "[-2,1,2,3,4,5,2,2,6,4,3,6,6,5,1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1]"), "\"board\"[0]"},
        Malformed{"BoardCodeNotANumber", With("board", "[\"x\",1,2,3,4,5,2,2,6,4,3,6,6,5,1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1]"), "\"board\"[0]"},
        Malformed{"BlockAboveAnEmptyCell", With("board", "[-1,1,2,3,4,5,2,2,6,4,3,6,6,5,1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1]"), "\"board\"[5]"},
        Malformed{"LongPreview", With("preview", "[1,2,3,4]"), "\"preview\""},
        Malformed{"PreviewCodeOutOfRange", With("preview", "[1,2,9]"), "\"preview\"[2]"},
        Malformed{"DrawOutOfRange", With("draws", "[1,-1]"), "\"draws\"[1]"},
        Malformed{"SlotOutOfRange", With("turns", "[0,15]"), "\"turns\"[1]"},
        Malformed{"NegativeSlot", With("turns", "[-1]"), "\"turns\"[0]"},
        Malformed{"BadFirst", With("first", "\"nobody\""), "\"first\""},
        Malformed{"ZeroMultiplier", With("multiplier", "0"), "\"multiplier\""},
        Malformed{"NegativeSeed", With("seed", "-3"), "\"seed\""},
        Malformed{"TimingPerTurn", With("timing", "[[1,2]]"), "\"timing\""},
        Malformed{"NumberTooLargeForADouble", With("multiplier", "1e400"), "1e400"},
        Malformed{"DeeplyNestedValue", With("first", Nested(100000)), "nested"},
        Malformed{"LargestUnsignedAsACell",
                  With("board", "[1,1,2,3,4,5,2,2,6,4,3,6,6,5,1,18446744073709551615,-1,-1,-1,-1,-1,-1,-1,-1,-1]"),
                  "\"board\"[15]"},
        Malformed{"LargestUnsignedAsATiming", With("timing", "[[18446744073709551615,1],[1,2]]"), "\"timing\"[0]"},
        Malformed{"MultiplierThatIsZeroAsAFloat", With("multiplier", "1e-50"), "\"multiplier\""},
        Malformed{"InvalidUtf8InAString", With("first", "\"\xff\xfe\xc3\""), "ill-formed UTF-8"},
        Malformed{"InvalidUtf8OutsideAString", With("first", "\xff"), "JSON"},
        Malformed{"HugeValue", With("first", "\"" + std::string(1 << 20, 'x') + "\""), "\"first\""},
        Malformed{"HugeNumberToken", With("multiplier", std::string(1 << 20, '9') + "e9999"), "JSON"}),
    [](const ::testing::TestParamInfo<Malformed>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace mb
