// The file-backed settings store with real files in a temporary folder: restarts, corrupt and
// unreadable files, folders that cannot be written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>

#include <sys/stat.h>

#include "engine/FileSettingsStore.h"
#include "support/TempFolder.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps each byte as stored, NUL bytes included, so the result can be compared with
// what was written. A file that cannot be opened gives an empty text.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Creates the parent folders and replaces earlier content. The stream is a temporary, so it is
// flushed and closed by the end of the statement, before a store opens the file.
void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename());
  }
  // A directory iterator gives no fixed order, so the names are sorted to make them comparable
  // with a literal list.
  std::sort(names.begin(), names.end());
  return names;
}

// Collects what a store logs. The subscription holds the address of this object, so it must stay
// where it was built and not be copied or moved.
struct LogCapture {
  explicit LogCapture(FileSettingsStore& store) {
    log.SetStandardErrorSink(false);
    log.Subscribe([this](LogType type, const std::string& line) { lines.emplace_back(type, line); });
    // Comes after Subscribe on purpose: a store reports problems from its load when a log is
    // attached, and a later subscriber would miss them.
    store.AttachLog(log);
  }
  int Count(LogType type) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == type; }));
  }
  Logger log;
  std::vector<std::pair<LogType, std::string>> lines;
};

class FileSettingsStoreTest : public ::testing::Test {
 protected:
  // Two levels below the temporary folder and not created here, so a store has to make the folders
  // itself and a test can block the upper one.
  fs::path Folder() const { return temp.Path() / "config" / "marbleton"; }
  fs::path File() const { return Folder() / FileSettingsStore::kFileName; }
  test::TempFolder temp;
};

// The inner block ends the first store's life, so the second can only know the values from the
// file. The defaults passed on reading differ from the stored values, which tells a stored 0 from
// a missing key.
TEST_F(FileSettingsStoreTest, ValuesSurviveARestartWithTheirKinds) {
  {
    FileSettingsStore store(Folder());
    store.SetInt("Marbleton_SFXKey", 0);
    store.SetInt("Level", -7);
    store.SetFloat("XP", 0.1f);
    store.SetFloat("Far", std::numeric_limits<float>::infinity());
    store.SetString("MBT2_PlayerName", "Zoë \"the\" Pusher");
    store.SetString("Empty", "");
    EXPECT_FALSE(store.WriteFailed());
  }
  FileSettingsStore again(Folder());
  EXPECT_EQ(again.GetInt("Marbleton_SFXKey", 5), 0);
  EXPECT_EQ(again.GetInt("Level"), -7);
  EXPECT_EQ(again.GetFloat("XP"), 0.1f) << "a float must come back bit for bit";
  EXPECT_TRUE(std::isinf(again.GetFloat("Far")));
  EXPECT_EQ(again.GetString("MBT2_PlayerName"), "Zoë \"the\" Pusher");
  EXPECT_TRUE(again.HasKey("Empty")) << "an empty name is a stored name";
  // The kind is part of the value: an int does not read as a float.
  EXPECT_EQ(again.GetFloat("Level", 2.5f), 2.5f);
  EXPECT_EQ(again.GetInt("XP", 3), 3);
  EXPECT_EQ(FilesIn(Folder()), std::vector<fs::path>{"settings.json"}) << "no temporary file is left behind";
}

// The second store is opened while the first is still alive, so the file cannot owe its content to
// a write in the first one's destructor. Deleting a key must reach the disk in the same way.
TEST_F(FileSettingsStoreTest, EveryChangeIsOnDiskAtOnce) {
  FileSettingsStore store(Folder());
  store.SetInt("Level", 3);
  EXPECT_EQ(FileSettingsStore(Folder()).GetInt("Level"), 3);
  store.DeleteKey("Level");
  EXPECT_FALSE(FileSettingsStore(Folder()).HasKey("Level"));
}

// Reopening proves that the stored values are gone from the disk as well as from memory.
TEST_F(FileSettingsStoreTest, DeleteAllEmptiesTheFile) {
  {
    FileSettingsStore store(Folder());
    store.SetInt("Marbleton_SFXKey", 1);
    store.SetString("MBT2_PlayerName", "Ann");
    store.DeleteAll();
  }
  FileSettingsStore again(Folder());
  EXPECT_TRUE(again.Values().empty());
  EXPECT_FALSE(again.HasKey("MBT2_PlayerName"));
}

TEST_F(FileSettingsStoreTest, TextThatIsNotUtf8IsStoredWithoutACrash) {
  FileSettingsStore store(Folder());
  // The bytes 0xff and 0xfe never occur in UTF-8. Only the leading letter is compared, which
  // leaves open what the store puts in their place.
  store.SetString("MBT2_PlayerName", std::string("A\xff\xfe"));
  EXPECT_FALSE(store.WriteFailed());
  EXPECT_EQ(FileSettingsStore(Folder()).GetString("MBT2_PlayerName").substr(0, 1), "A");
}

TEST(FileSettingsFolder, FollowsXdgConfigHome) {
  const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
  // Copied before the first setenv, because changing the environment may invalidate the text that
  // getenv pointed to. Afterwards the pointer serves only to tell whether the variable was set.
  const std::string saved = savedXdg ? savedXdg : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_CONFIG_HOME", "/tmp/xdg-here", 1);
  EXPECT_EQ(FileSettingsStore::DefaultFolder(), fs::path("/tmp/xdg-here/marbleton"));
  // A relative path does not count, so the folder falls back to .config under the home folder,
  // just as when the variable is unset.
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  EXPECT_EQ(FileSettingsStore::DefaultFolder(), fs::path(home) / ".config" / "marbleton");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(FileSettingsStore::DefaultFolder(), fs::path(home) / ".config" / "marbleton");
  // The environment belongs to the whole process, so later tests would see a changed value. If the
  // variable was unset at the start, the unsetenv above has already restored that.
  if (savedXdg) {
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  }
}

// Files that must be set aside whole: the game starts from defaults and the bytes are kept.
struct CorruptCase {
  const char* name;
  // A std::string carries its own length. Some cases hold NUL bytes, where a plain C string would
  // end.
  std::string text;
};
void PrintTo(const CorruptCase& c, std::ostream* out) { *out << c.name; }


// The fixture already derives from Test, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class CorruptSettingsFile : public FileSettingsStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptSettingsFile, IsSetAsideWithAWarningAndDefaultsAreUsed) {
  WriteText(File(), GetParam().text);
  FileSettingsStore store(Folder());
  // Attached after the constructor has loaded the file, so the store has to hold its warning until
  // now.
  LogCapture capture(store);

  EXPECT_TRUE(store.Values().empty());
  EXPECT_EQ(capture.Count(LogType::Warning), 1) << "the load problem reaches the log once attached";
  ASSERT_FALSE(store.SetAsidePath().empty());
  EXPECT_EQ(ReadText(store.SetAsidePath()), GetParam().text) << "nothing stored is lost";
  EXPECT_EQ(store.SetAsidePath().parent_path(), Folder());
  // Only the start of the name is fixed here; what follows the dash is up to the store.
  EXPECT_NE(store.SetAsidePath().filename().string().find("settings.json.corrupt-"), std::string::npos);

  // The bad file has been moved out of the way, so this write creates a new one under the usual
  // name and must leave the kept copy alone.
  store.SetInt("Marbleton_SFXKey", 1);
  EXPECT_EQ(FileSettingsStore(Folder()).GetInt("Marbleton_SFXKey"), 1) << "a fresh file replaces the bad one";
  EXPECT_TRUE(fs::exists(store.SetAsidePath()));
}

// One bad value rejects the whole file, not just its key. IntTooLarge exceeds the 2147483647 that
// a 32-bit int can hold. LargerThanTheLimit is valid JSON after its spaces, two bytes over the
// limit, so its size alone is what rejects it.
INSTANTIATE_TEST_SUITE_P(
    Files, CorruptSettingsFile,
    ::testing::Values(CorruptCase{"Garbage", "this is not json"},
                      CorruptCase{"Empty", ""},
                      CorruptCase{"Truncated", "{\"ints\": {\"Level\": 3"},
                      CorruptCase{"NotAnObject", "[1, 2, 3]"},
                      CorruptCase{"SectionNotAnObject", "{\"ints\": 4}"},
                      CorruptCase{"IntAsText", "{\"ints\": {\"Level\": \"3\"}}"},
                      CorruptCase{"IntAsFraction", "{\"ints\": {\"Level\": 2.5}}"},
                      CorruptCase{"IntTooLarge", "{\"ints\": {\"Level\": 99999999999}}"},
                      CorruptCase{"FloatNull", "{\"floats\": {\"XP\": null}}"},
                      CorruptCase{"StringAsNumber", "{\"strings\": {\"MBT2_PlayerName\": 7}}"},
                      CorruptCase{"TextAfterANulByte", std::string("{\"ints\": {}}\0{\"ints\": {\"Level\": 9}}", 32)},
                      CorruptCase{"NulByteInAKey", std::string("{\"ints\": {\"Le\0vel\": 9}}", 22)},
                      CorruptCase{"LargerThanTheLimit", std::string(FileSettingsStore::kMaxFileBytes, ' ') + "{}"}),
    [](const ::testing::TestParamInfo<CorruptCase>& c) { return std::string(c.param.name); });

// Setting aside has to work for a folder too. Once it is moved, the name is free and the next
// write can succeed.
TEST_F(FileSettingsStoreTest, AFileThatCannotBeReadIsSetAside) {
  fs::create_directories(File());  // a folder where the file should be
  FileSettingsStore store(Folder());
  LogCapture capture(store);
  EXPECT_EQ(capture.Count(LogType::Warning), 1);
  EXPECT_TRUE(fs::is_directory(store.SetAsidePath()));
  store.SetString("MBT2_PlayerName", "Bo");
  EXPECT_FALSE(store.WriteFailed());
  EXPECT_EQ(FileSettingsStore(Folder()).GetString("MBT2_PlayerName"), "Bo");
}

// Opening a fifo for reading normally blocks until a writer appears. A store that did so would
// hang in its constructor, so a regression shows as a test that never ends.
TEST_F(FileSettingsStoreTest, AFifoIsSetAsideWithoutWaitingForAWriter) {
  fs::create_directories(Folder());
  ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
  FileSettingsStore store(Folder());
  LogCapture capture(store);
  EXPECT_EQ(capture.Count(LogType::Warning), 1);
  // The type is looked up without opening the file, since reading the fifo here would block as
  // well.
  EXPECT_EQ(fs::status(store.SetAsidePath()).type(), fs::file_type::fifo);
  store.SetInt("Level", 2);
  EXPECT_EQ(FileSettingsStore(Folder()).GetInt("Level"), 2);
}

TEST_F(FileSettingsStoreTest, AFolderThatCannotBeWrittenKeepsValuesInMemory) {
  // A plain file stands where the config folder's parent should be, so nothing can be created
  // below it, whoever runs the test.
  WriteText(temp.Path() / "config", "in the way");
  FileSettingsStore store(Folder());
  LogCapture capture(store);

  store.SetInt("Marbleton_BGMKey", 0);
  store.SetFloat("XP", 12.5f);
  EXPECT_TRUE(store.WriteFailed());
  // The default is 1, so the 0 can only be the value held in memory.
  EXPECT_EQ(store.GetInt("Marbleton_BGMKey", 1), 0);
  EXPECT_EQ(store.GetFloat("XP"), 12.5f);
  EXPECT_EQ(capture.Count(LogType::Error), 1) << "one error for a run of failed writes, not one per change";

  // Once the way is clear the next write saves everything held, not just the latest change.
  fs::remove(temp.Path() / "config");
  // This write also has to create both folder levels, which did not exist until now.
  store.SetString("MBT2_PlayerName", "Cy");
  EXPECT_FALSE(store.WriteFailed());
  FileSettingsStore again(Folder());
  EXPECT_EQ(again.GetInt("Marbleton_BGMKey", 1), 0);
  EXPECT_EQ(again.GetFloat("XP"), 12.5f);
  EXPECT_EQ(again.GetString("MBT2_PlayerName"), "Cy");
}

// Files read whole but not as written: one warning says how, and what was read stays.
struct WarnedCase {
  const char* name;
  std::string text;
  const char* key;
  // Holds the kind along with the value, so a number read back as the wrong kind does not compare
  // equal.
  SettingValue expected;
  const char* mentions;  // the warning names this
};
void PrintTo(const WarnedCase& c, std::ostream* out) { *out << c.name; }

class WarnedSettingsFile : public FileSettingsStoreTest, public ::testing::WithParamInterface<WarnedCase> {};

TEST_P(WarnedSettingsFile, IsReadWithOneWarningAndKeepsWhatWasRead) {
  WriteText(File(), GetParam().text);
  FileSettingsStore store(Folder());
  LogCapture capture(store);

  EXPECT_TRUE(store.SetAsidePath().empty());
  // Stops the test here if the key is missing, because at() would throw on the next line.
  ASSERT_TRUE(store.HasKey(GetParam().key));
  EXPECT_EQ(store.Values().at(GetParam().key), GetParam().expected);
  ASSERT_EQ(capture.Count(LogType::Warning), 1);
  EXPECT_NE(capture.lines[0].second.find(GetParam().mentions), std::string::npos) << capture.lines[0].second;

  // Saving an unrelated key rewrites the file from what is in memory. The clash or the number out
  // of range is gone from it, so the second load has nothing to warn about.
  store.SetInt("Marbleton_SFXKey", 1);
  FileSettingsStore again(Folder());
  LogCapture quiet(again);
  EXPECT_EQ(again.Values().at(GetParam().key), GetParam().expected) << "the next write keeps the value read";
  EXPECT_EQ(quiet.Count(LogType::Warning), 0) << ReadText(File());
}

// When a key stands in several sections, strings win over ints and ints over floats, whatever
// their order in the text: the first case has strings last, the last case has them first. Numbers
// beyond about 3.4e38 become infinity with their sign kept. An escaped NUL is part of the string,
// unlike a raw NUL byte in the file.
INSTANTIATE_TEST_SUITE_P(
    Files, WarnedSettingsFile,
    ::testing::Values(
        WarnedCase{"SameKeyAsIntAndString", R"({"ints": {"Level": 3}, "strings": {"Level": "three"}})", "Level",
                   SettingValue(std::string("three")), "dropped"},
        WarnedCase{"SameKeyAsFloatAndInt", R"({"ints": {"Level": 3}, "floats": {"Level": 2.5}})", "Level",
                   SettingValue(3), "2.5"},
        WarnedCase{"FloatBeyondAFloat", R"({"floats": {"XP": 1e300}})", "XP",
                   SettingValue(std::numeric_limits<float>::infinity()), "beyond the range of a float"},
        WarnedCase{"NegativeFloatBeyondAFloat", R"({"floats": {"XP": -1e39}})", "XP",
                   SettingValue(-std::numeric_limits<float>::infinity()), "-inf"},
        WarnedCase{"EscapedNulInAString", R"({"strings": {"MBT2_PlayerName": "A\u0000B"}, "floats": {"MBT2_PlayerName": 1}})",
                   "MBT2_PlayerName", SettingValue(std::string("A\0B", 3)), "MBT2_PlayerName"}),
    [](const ::testing::TestParamInfo<WarnedCase>& c) { return std::string(c.param.name); });

TEST_F(FileSettingsStoreTest, ASymlinkedFileIsFollowedAndItsTargetReplaced) {
  // The link as dotfile managers make it: relative, into another folder; and one to a file that
  // does not exist yet.
  for (const bool targetExists : {true, false}) {
    const fs::path real = temp.Path() / "dotfiles" / (targetExists ? "settings.json" : "later.json");
    fs::create_directories(real.parent_path());
    if (targetExists) {
      WriteText(real, R"({"ints": {"Level": 4}})");
    }
    fs::create_directories(Folder());
    // Clears the link left by the first round, as create_symlink fails on an existing name. It
    // removes the link itself, not the file it points to.
    fs::remove(File());
    // A relative link is resolved from the folder it lies in, so the path is worked out from
    // there: ../../dotfiles/settings.json.
    fs::create_symlink(fs::relative(real, Folder()), File());

    FileSettingsStore store(Folder());
    // A link to nothing is treated like a missing file: defaults apply and the link is kept in
    // place.
    EXPECT_EQ(store.GetInt("Level"), targetExists ? 4 : 0);
    store.SetInt("Marbleton_SFXKey", 1);
    EXPECT_FALSE(store.WriteFailed());
    EXPECT_TRUE(fs::is_symlink(File())) << "the link stays a link";
    EXPECT_EQ(FileSettingsStore(Folder()).GetInt("Marbleton_SFXKey"), 1);
    EXPECT_NE(ReadText(real).find("Marbleton_SFXKey"), std::string::npos) << "the target holds the change";
    // The second round finds settings.json from the first beside its own later.json, hence two
    // files.
    EXPECT_EQ(FilesIn(real.parent_path()).size(), targetExists ? 1u : 2u) << "no temporary file is left behind";
  }
}

TEST_F(FileSettingsStoreTest, ALinkAtTheOldTemporaryNameIsLeftAloneAndItsTargetUntouched) {
  // A leftover settings.json.tmp that someone else made a link to a file of theirs: saving
  // must neither write through it nor remove it.
  const fs::path victim = temp.Path() / "elsewhere" / "precious.txt";
  WriteText(victim, "keep me");
  fs::create_directories(Folder());
  const fs::path planted = Folder() / (std::string(FileSettingsStore::kFileName) + ".tmp");
  fs::create_symlink(victim, planted);

  FileSettingsStore store(Folder());
  store.SetString("MBT2_PlayerName", "Ann");
  EXPECT_FALSE(store.WriteFailed());
  // Three things must hold: the target's text is unchanged, the link is still a link, and it still
  // points to the same place.
  EXPECT_EQ(ReadText(victim), "keep me");
  EXPECT_TRUE(fs::is_symlink(planted));
  EXPECT_EQ(fs::read_symlink(planted), victim);
  EXPECT_EQ(FileSettingsStore(Folder()).GetString("MBT2_PlayerName"), "Ann");
  EXPECT_EQ(FilesIn(Folder()), (std::vector<fs::path>{"settings.json", "settings.json.tmp"}))
      << "no temporary file of ours is left behind";
  // The word struct is needed because a function named stat hides the type.
  struct stat info {};
  ASSERT_EQ(::stat(File().c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions. 0600 is read and write for the
  // owner and nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "the settings file stays readable by its owner only";
}

// An unknown section is skipped even when it is not an object, whereas a known one of the wrong
// shape is an error. JSON has no number for infinity, so it is written as text and read back as a
// float.
TEST(SettingsCodec, KeepsAKeyInOneKindAndIgnoresUnknownSections) {
  const DecodedSettings decoded =
      DecodeSettings(R"({"ints": {"a": 1}, "floats": {"b": 1, "c": "-inf"}, "future": [1], "strings": {}})");
  ASSERT_TRUE(decoded.Error.empty()) << decoded.Error;
  EXPECT_EQ(decoded.Values.at("a"), SettingValue(1));
  EXPECT_EQ(decoded.Values.at("b"), SettingValue(1.0f)) << "a whole number in floats is still a float";
  EXPECT_EQ(decoded.Values.at("c"), SettingValue(-std::numeric_limits<float>::infinity()));
  // Encoding and decoding again must give the same map, kinds included, or each save could change
  // a value.
  EXPECT_EQ(DecodeSettings(EncodeSettings(decoded.Values)).Values, decoded.Values);
}

}  // namespace
}  // namespace mb
