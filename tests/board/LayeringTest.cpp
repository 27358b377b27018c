// The board is the bottom of the game: it calls up only through the hooks it declares itself,
// so none of its files may include the folders above it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace mb {
namespace {

TEST(BoardLayering, NoBoardFileIncludesAFolderAboveIt) {
  const std::filesystem::path board = std::filesystem::path(MARBLETON_SOURCE_DIR) / "board";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(board)) {
    std::ifstream in(entry.path());
    ++files;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      if (line.rfind("#include", 0) != 0) {
        continue;
      }
      for (const char* above : {"\"ui/", "\"profile/", "\"match/", "\"effects/"}) {
        EXPECT_EQ(line.find(above), std::string::npos) << entry.path().filename().string() << ":" << number << ": " << line;
      }
    }
  }
  EXPECT_GT(files, 10) << "the board's folder was not found";
}

}  // namespace
}  // namespace mb
