// The text field's typing rules: the length bound counts characters, not bytes; control
// characters and broken UTF-8 are dropped; backspace removes a whole character.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/UI.h"

namespace mb {
namespace {

// Types strings into a bare UIInputField, without an engine or a scene, and compares the text it
// keeps. Each Typing row gives a case name, the input, the character limit and the expected rest,
// and one parameterised test runs them all. The tests after the table cover calls that build on
// text already in the field.
struct Typing {
  const char* name;
  std::string typed;
  std::size_t limit;
  std::string kept;
};
// Makes a failing case print its name instead of raw bytes.
void PrintTo(const Typing& c, std::ostream* out) { *out << c.name; }

class Typed : public ::testing::TestWithParam<Typing> {};

TEST_P(Typed, KeepsWhatFits) {
  UIInputField field;
  field.characterLimit = GetParam().limit;
  field.Type(GetParam().typed);
  EXPECT_EQ(field.text, GetParam().kept);
}

// "Jürgen Ö" at limit 7 keeps seven characters in eight bytes, the space included, and loses the
// Ö. The broken input is joined from pieces because "\xC3b" would be read as a single hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, Typed,
    ::testing::Values(Typing{"Plain", "Ada", 20, "Ada"}, Typing{"CutAtTheLimit", "123456789", 6, "123456"},
                      Typing{"UmlautsCountOnce", "Jürgen Ö", 7, "Jürgen "},
                      Typing{"PastedLineBreaksAndTabsDropped", "ab\ncd\te\r", 20, "abcde"},
                      Typing{"BrokenUtf8Dropped", std::string("a\xC3") + "b\xFF" + "c", 20, "abc"},
                      Typing{"FourByteCharacter", "x\xF0\x9F\x99\x82y", 2, "x\xF0\x9F\x99\x82"},
                      Typing{"SpacesKeptAsTyped", " 42 ", 6, " 42 "}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(InputField, BackspaceRemovesAWholeCharacter) {
  UIInputField field;
  field.Type("aé");
  field.Backspace();
  EXPECT_EQ(field.text, "a");
  field.Backspace();
  // One backspace more than there are characters: on an empty field it must change nothing.
  field.Backspace();
  EXPECT_EQ(field.text, "");
}

TEST(InputField, TypingAfterTheLimitAddsNothing) {
  UIInputField field;
  field.characterLimit = 2;
  field.Type("ab");
  field.Type("c");
  EXPECT_EQ(field.text, "ab");
}

}  // namespace
}  // namespace mb
