// A short event storm on every test run; `make fuzz` runs a long one.
#include "storm/storm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "page_differences.h"
#include "scratch_dir.h"

namespace traxelon {
namespace {

TEST(Storm, RandomEventsKeepThePageInRange) {
  testing::ScratchDir scratch;
  scratch.enter();
  auto result = storm::run(20261222, 10000);
  EXPECT_EQ(result.failure, "") << "seed 20261222";
  EXPECT_EQ(result.events, 10000);
  EXPECT_GT(result.undos, 100u);
}

TEST(Storm, AHostileSchematicOnDiskKeepsThePageInRange) {
  testing::ScratchDir scratch;
  scratch.enter();
  {
    std::ofstream txt("traxelon.txt", std::ios::binary);
    for (int i = 0; i < 2100; ++i)
      txt.put(static_cast<char>((i * 37) % 256 == 26 ? 'z' : (i * 37) % 256));
    std::ofstream dat("traxelon.dat", std::ios::binary);
    for (int pos = 0; pos < 2000; ++pos) {
      int16_t v = pos % 7 == 0 ? static_cast<int16_t>(pos % 40) : pos % 11 == 0 ? -1 : 255;
      dat.put(static_cast<char>(v & 0xFF));
      dat.put(static_cast<char>((v >> 8) & 0xFF));
    }
  }
  auto result = storm::run(7, 10000);
  EXPECT_EQ(result.failure, "") << "seed 7";
}

// The files of the current directory and their bytes.
std::map<std::string, std::string> files_here() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[entry.path().filename().string()] = bytes.str();
  }
  return files;
}

// However the same events are split into reads, the editor ends with the same page and the
// same files: a read is the moments it is made of.
TEST(Storm, AnySplitIntoReadsGivesThePageOfOneEventAtATime) {
  for (uint64_t seed : {11u, 12u, 13u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    testing::ScratchDir one_by_one;
    one_by_one.enter();
    const storm::Result single = storm::run(seed, 3000);
    const auto single_files = files_here();
    testing::ScratchDir split;
    split.enter();
    const storm::Result batched = storm::run(seed, 3000, seed * 7919);
    EXPECT_EQ(single.failure, "");
    EXPECT_EQ(batched.failure, "");
    EXPECT_EQ(batched.events, single.events);
    EXPECT_EQ(testing::differences(batched.page, single.page, testing::Fields::kAll), "");
    EXPECT_TRUE(files_here() == single_files);
  }
}

}  // namespace
}  // namespace traxelon
