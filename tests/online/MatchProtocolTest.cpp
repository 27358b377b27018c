// The match calls on the wire: each call survives encoding, and received calls that would
// corrupt a board are refused with a message that names the argument.

#include <gtest/gtest.h>

#include "online/MatchProtocol.h"

namespace mb {
namespace {

// The parentheses matter: they make count copies of code, so Codes(24) is a board one cell short,
// where braces would make a vector of the two numbers.
std::vector<std::int32_t> Codes(int count, int code = 1) { return std::vector<std::int32_t>(count, code); }

// Picks the sample for one catalogue entry by position, so the list below has to keep the order of
// both the catalogue and the alternatives of MatchCall. A position past the end throws from at().
MatchCall Sample(std::size_t index) {
  // The values have to pass the decoder's checks or the round trip fails. Several sit on the edge
  // of their range: slots 14 and 0, codes 0 and 6, chat index 11. The refill's row counts 2 + 0 +
  // 0 + 1 + 0 make 3 cells, which is why it carries 3 codes.
  const std::vector<MatchCall> samples = {
      OpponentSceneLoadIsDoneCall{true},
      SetRemoteLevelCall{12},
      BuildFieldCall{std::vector<int>(25, 3)},
      SetPreviewBlocksCall{{0, 6, 2}},
      AddPreviewBlockCall{5, true},
      SpawnBlockCall{4},
      SetTurnCall{2, 1.25f},
      UpdateSlotSelectionCall{14},
      UpdateTurnCall{0},
      UpdateTurnDoneCall{-7},
      RefillFieldCall{{2, 0, 0, 1, 0}, {1, 2, 6}},
      HandleRematchRequestCall{true},
      StartRematchCall{true},
      ChatMessageRecievedCall{11},
  };
  return samples.at(index);
}

// Runs each sample through encode, decode and encode again, with the catalogue entry at the same
// position as the reference for its argument kinds.
TEST(MatchProtocol, EveryCallOfTheCatalogueRoundTripsWithItsArgumentTypes) {
  const auto& catalogue = MatchCallCatalogue();
  // Stops here if a call was added or removed, as the samples are matched to the catalogue by
  // position alone.
  ASSERT_EQ(catalogue.size(), 14u);
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    const MatchCall call = Sample(i);
    // Ties the variant's alternative order to the catalogue's; without it a swapped pair of
    // samples would be compared with the wrong entry.
    ASSERT_EQ(call.index(), i);
    const CallArgs args = EncodeArgs(call);
    std::string kinds;
    // Turns the alternative an argument holds into one letter by indexing the string, so
    // SetTurnCall{2, 1.25f} gives "if" and the refill, with its two arrays, gives "aa".
    for (const CallArg& arg : args) kinds += "ifbas"[arg.index()];
    EXPECT_EQ(kinds, catalogue[i].arguments) << catalogue[i].name;
    DecodedMatchCall back = DecodeMatchCall(CallName(call), args);
    // The streamed text is evaluated when the assertion fails, which is when the variant does hold
    // an error; read on success, this std::get would throw.
    ASSERT_TRUE(std::holds_alternative<MatchCall>(back)) << std::get<MatchCallError>(back).message;
    EXPECT_EQ(std::get<MatchCall>(back).index(), i);
    // Comparing the encoded arguments checks the values without needing an equality operator on
    // the call types.
    EXPECT_EQ(EncodeArgs(std::get<MatchCall>(back)), args) << catalogue[i].name;
  }
}

// Compares two truth values, so it fails both when the refill has another target and when a
// different call is sent to Others.
TEST(MatchProtocol, OnlyTheRefillGoesToAllOthers) {
  for (const MatchCallInfo& info : MatchCallCatalogue()) {
    EXPECT_EQ(info.target == MatchCallTarget::Others, std::string(info.name) == "RefillField") << info.name;
  }
}

// Holds the arguments in wire form, since a typed call could not express a wrong type, a missing
// argument or an extra one.
struct Refused {
  // Also becomes the test's name, so it has to be unique in the table and made of letters, digits
  // or underscores.
  const char* label;
  std::string name;
  CallArgs args;
  const char* expectedText;  // a part of the message
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const Refused& c, std::ostream* out) { *out << c.label; }

class RefusedCall : public ::testing::TestWithParam<Refused> {};

// Looks for a fragment of the message, which pins the argument and the value while leaving the
// wording around them free.
TEST_P(RefusedCall, IsNotDecoded) {
  const Refused& c = GetParam();
  DecodedMatchCall decoded = DecodeMatchCall(c.name, c.args);
  ASSERT_TRUE(std::holds_alternative<MatchCallError>(decoded));
  EXPECT_NE(std::get<MatchCallError>(decoded).message.find(c.expectedText), std::string::npos)
      << std::get<MatchCallError>(decoded).message;
}

// Most rows sit one step past a limit. Two refill rows need the range check on each count, because
// the total alone would mislead: -1 + 1 makes 0 cells and agrees with 0 codes, and 1442862165 +
// 1065353216 is 2508215381, above the largest 32-bit int. The rows for too many and too few codes
// keep each count in range, so that the comparison with the total is what refuses them.
INSTANTIATE_TEST_SUITE_P(
    MatchProtocol, RefusedCall,
    ::testing::Values(
        Refused{"SlotAboveFourteen", "UpdateTurn", {15}, "(slotID) is 15, outside 0-14"},
        Refused{"NegativeSlot", "UpdateSlotSelection", {-1}, "(slotID) is -1"},
        Refused{"BoardOf24", "BuildField", {Codes(24)}, "holds 24 entries, not 25"},
        Refused{"BoardOf26", "BuildField", {Codes(26)}, "holds 26 entries, not 25"},
        Refused{"EmptyBoard", "BuildField", {Codes(0)}, "holds 0 entries"},
        Refused{"BoardWithCodeSeven", "BuildField", {[] { auto b = Codes(25); b[12] = 7; return b; }()}, "is 7, outside 0-6"},
        Refused{"PreviewOfTwo", "SetPreviewBlocks", {Codes(2)}, "holds 2 entries, not 3"},
        Refused{"PreviewOfFour", "SetPreviewBlocks", {Codes(4)}, "holds 4 entries, not 3"},
        Refused{"PreviewWithNegativeCode", "SetPreviewBlocks", {std::vector<std::int32_t>{0, -1, 2}}, "is -1"},
        Refused{"SpawnCodeSeven", "SpawnBlock", {7}, "(type) is 7"},
        Refused{"AddPreviewCodeNine", "AddPreviewBlock", {9, true}, "(type) is 9"},
        Refused{"RefillMoreCodesThanCells", "RefillField", {std::vector<std::int32_t>{1, 0, 0, 0, 0}, Codes(2)},
                "holds 2 codes for 1 cells"},
        Refused{"RefillFewerCodesThanCells", "RefillField", {std::vector<std::int32_t>{2, 2, 0, 0, 0}, Codes(3)},
                "holds 3 codes for 4 cells"},
        Refused{"RefillOfFourColumns", "RefillField", {std::vector<std::int32_t>{1, 0, 0, 0}, Codes(1)},
                "holds 4 entries, not 5"},
        Refused{"RefillSixIntoAColumn", "RefillField", {std::vector<std::int32_t>{6, 0, 0, 0, 0}, Codes(6)},
                "(fillRows) is 6, outside 0-5"},
        Refused{"RefillCountsThatWouldOverflowTheirSum", "RefillField",
                {std::vector<std::int32_t>{1442862165, 1065353216, 0, 0, 0}, Codes(1)}, "is 1442862165, outside 0-5"},
        Refused{"RefillNegativeCount", "RefillField", {std::vector<std::int32_t>{-1, 1, 0, 0, 0}, Codes(0)},
                "is -1"},
        Refused{"RefillWithCodeSeven", "RefillField", {std::vector<std::int32_t>{1, 0, 0, 0, 0}, Codes(1, 7)},
                "is 7, outside 0-6"},
        Refused{"SlotAsFloat", "UpdateTurn", {3.0f}, "(slotID) is not an int"},
        Refused{"BoardAsInt", "BuildField", {25}, "(blocks) is not an int array"},
        Refused{"TurnWithIntMultiplier", "SetTurn", {2, 1}, "(pm) is not a float"},
        Refused{"TurnWithNaNMultiplier", "SetTurn", {2, std::numeric_limits<float>::quiet_NaN()}, "finite positive"},
        Refused{"RematchAsInt", "StartRematch", {1}, "is not a bool"},
        Refused{"MissingArgument", "AddPreviewBlock", {3}, "argument 2 (removeLast) is missing"},
        Refused{"ExtraArgument", "SpawnBlock", {3, 4}, "has 2 arguments, not 1"},
        Refused{"ChatIndexTwelve", "ChatMessageRecieved", {12}, "(messageType) is 12, outside 0-11"},
        Refused{"UnknownName", "Nachricht", {std::string("a"), std::string("b")}, "is no match call"}),
    [](const ::testing::TestParamInfo<Refused>& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace mb
