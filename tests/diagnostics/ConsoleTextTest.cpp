// The console's text rules as tables: cutting long messages at a word, cutting the front of a
// long output back to a line start, the kind prefixes, and reading the colour markup back.

#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "diagnostics/ConsoleText.h"

namespace mb {
namespace {

// Checks the console's text helpers as pure functions, without an engine or a window. Three tables
// feed one function each: cutting a message, cutting the front of an output and choosing a prefix.
// A row holds the input and the exact expected text, and CaseName turns its name into the test's
// name. The last tests split marked-up text into lines of coloured pieces, the way back from the
// prefixes.
struct CutCase {
  const char* name;
  std::string message;
  int max;
  std::string expected;
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

// Builds a text of the letter a with at most one space; a negative spaceAt means none. The index
// must be smaller than length.
std::string Words(int length, int spaceAt) {
  std::string text(static_cast<std::size_t>(length), 'a');
  if (spaceAt >= 0) text[static_cast<std::size_t>(spaceAt)] = ' ';
  return text;
}

class TruncateMessageCase : public ::testing::TestWithParam<CutCase> {};

TEST_P(TruncateMessageCase, CutsAsTheRulesSay) {
  const CutCase& c = GetParam();
  EXPECT_EQ(TruncateMessage(c.message, c.max), c.expected);
}

// The character after the cut decides. "one two three" cut at 7 is followed by a space, so "one
// two" stays whole; cut at 6 it ends inside a word and goes back to the last space, leaving "one".
// The dots come on top of the limit, and a limit of zero or less turns cutting off.
INSTANTIATE_TEST_SUITE_P(
    Console, TruncateMessageCase,
    ::testing::Values(
        CutCase{"ExactlyTheLimitStaysWhole", std::string(12000, 'x'), 12000, std::string(12000, 'x')},
        CutCase{"ShortStaysWhole", "hello world", 12000, "hello world"},
        CutCase{"ASpaceJustAfterTheCutKeepsAllOfIt", Words(12001, 12000) + "tail", 12000,
                std::string(12000, 'a') + "..."},
        CutCase{"InsideAWordTheCutEndsBeforeItsLastSpace", Words(12050, 5000), 12000, std::string(5000, 'a') + "..."},
        CutCase{"NoSpaceInTheCutKeepsAllOfIt", std::string(12001, 'x'), 12000, std::string(12000, 'x') + "..."},
        CutCase{"ZeroKeepsEverything", std::string(20, 'x'), 0, std::string(20, 'x')},
        CutCase{"NegativeKeepsEverything", std::string(20, 'x'), -3, std::string(20, 'x')},
        CutCase{"SmallLimitAtAWord", "one two three", 7, "one two..."},
        CutCase{"SmallLimitInsideAWord", "one two three", 6, "one..."},
        // Characters, not bytes: "ä" is one, and a cut never splits it.
        CutCase{"UmlautsCountAsOneCharacter", "Räume gefunden", 14, "Räume gefunden"},
        CutCase{"UmlautsAreNeverSplit", "äääää", 3, "äää..."}),
    test::CaseName());

// max is the length up to which the output stays as it is; last is how many characters are taken
// off the front when it is longer.
struct OutputCase {
  const char* name;
  std::string output;
  int max;
  int last;
  std::string expected;
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

class TruncateOutputCase : public ::testing::TestWithParam<OutputCase> {};

TEST_P(TruncateOutputCase, DropsTheFrontBackToALineStart) {
  const OutputCase& c = GetParam();
  EXPECT_EQ(TruncateOutput(c.output, c.max, c.last), c.expected);
}

// "ab\ncd\nef" has 8 characters, so a bound of 7 is exceeded. Removing 1 leaves "b\ncd\nef", and
// the rest of the broken line goes too, up to but not including its line break. Without a line
// break the remainder is kept, even if it is longer than the bound: "cdef" for a bound of 3.
// Removing more than there is gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Console, TruncateOutputCase,
    ::testing::Values(OutputCase{"WithinTheBoundUnchanged", "ab\ncd\nef", 8, 3, "ab\ncd\nef"},
                      OutputCase{"OverTheBoundLosesThePartLine", "ab\ncd\nef", 7, 1, "\ncd\nef"},
                      OutputCase{"TheLineBreakStaysAtTheFront", "ab\ncd\nef", 7, 3, "\nef"},
                      OutputCase{"ZeroBoundUnchanged", "ab\ncd", 0, 3, "ab\ncd"},
                      OutputCase{"NoLineBreakLeftKeepsTheRest", "abcdef", 3, 2, "cdef"},
                      OutputCase{"MoreThanAllRemovesAll", "ab\ncd", 2, 99, ""}),
    test::CaseName());

// A null prefix means that the kind has none and ConsolePrefix must return null.
struct PrefixCase {
  const char* name;
  LogType type;
  const char* prefix;
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const PrefixCase& c, std::ostream* out) { *out << c.name; }

class PrefixTable : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(PrefixTable, EachKindHasItsColouredPrefix) {
  const char* prefix = ConsolePrefix(GetParam().type);
  if (GetParam().prefix) {
    // Has to stop the test on null, because the next line compares the characters and not the
    // pointers.
    ASSERT_NE(prefix, nullptr);
    EXPECT_STREQ(prefix, GetParam().prefix);
  } else {
    EXPECT_EQ(prefix, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Console, PrefixTable,
                         ::testing::Values(PrefixCase{"Error", LogType::Error, "<color=red>Error: </color>"},
                                           PrefixCase{"Assert", LogType::Assert, "<color=red>Assert: </color>"},
                                           PrefixCase{"Warning", LogType::Warning, "<color=#FFFF00>Warning: </color>"},
                                           PrefixCase{"Output", LogType::Log, "<color=#58FA58>Output: </color>"},
                                           PrefixCase{"Exception", LogType::Exception,
                                                      "<color=red>Exception: </color>"},
                                           PrefixCase{"AnyOtherKind", static_cast<LogType>(9), nullptr}),
                         test::CaseName());

TEST(RichText, APrefixedLineIsAColouredPieceThenThePlainMessage) {
  const auto lines = RichTextLines(std::string("<color=#58FA58>Output: </color>OnJoinedLobby\n"));
  // The closing line break opens a second line, which stays empty.
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].size(), 2u);
  EXPECT_EQ(lines[0][0].Text, "Output: ");
  ASSERT_TRUE(lines[0][0].Colour.has_value());
  // Two hex digits make one channel, scaled to the range 0 to 1: 0x58 is 88, and 88 / 255 is about
  // 0.345.
  EXPECT_FLOAT_EQ(lines[0][0].Colour->r, 0x58 / 255.0f);
  EXPECT_FLOAT_EQ(lines[0][0].Colour->g, 0xFA / 255.0f);
  // No colour at all, rather than white, marks text outside a tag.
  EXPECT_EQ(lines[0][1], (RichSpan{"OnJoinedLobby", std::nullopt}));
  EXPECT_TRUE(lines[1].empty());
}

TEST(RichText, NamedColoursAndAColourAcrossALineBreak) {
  const auto lines = RichTextLines("<color=red>a\nb</color>c");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (std::vector<RichSpan>{{"a", Color{1, 0, 0, 1}}}));
  // The open colour carries over the line break, so b is still red; the closing tag ends it and c
  // starts a new piece without colour.
  EXPECT_EQ(lines[1], (std::vector<RichSpan>{{"b", Color{1, 0, 0, 1}}, {"c", std::nullopt}}));
}

TEST(RichText, TagsThatAreNotUnderstoodStayAsText) {
  // The samples cover a bare bracket, a tag other than colour, an unknown colour name, a closing
  // tag with nothing open and a hex colour of the wrong length.
  for (const std::string text : {"a < b", "<b>bold</b>", "<color=nope>x</color>", "</color>", "<color=#12>x"}) {
    const auto lines = RichTextLines(text);
    ASSERT_EQ(lines.size(), 1u) << text;
    // One piece per line shows that the text was not split at the rejected tag either.
    ASSERT_EQ(lines[0].size(), 1u) << text;
    EXPECT_EQ(lines[0][0].Text, text);
  }
}

}  // namespace
}  // namespace mb
