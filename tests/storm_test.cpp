// A short event storm on every test run; `make fuzz` runs a long one.
#include "storm/storm.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// With no key that switches on the markers, the region mode or the keyboard pointer, the added
// keys mean what their codes meant to the original, which is nothing: the storm with them and
// the storm with Ctrl+A in their place show the same page and screen at every wait.
TEST(Storm, WithTheAddedModesOffTheEditorIsTheOriginalEventForEvent) {
  for (uint64_t seed : {21u, 22u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    storm::Options with_keys{.keys = storm::Keys::kModesOff, .trace = true};
    storm::Options model{.keys = storm::Keys::kDesignModel, .trace = true};
    testing::ScratchDir first;
    first.enter();
    const storm::Result added = storm::run(seed, 5000, with_keys);
    testing::ScratchDir second;
    second.enter();
    const storm::Result original = storm::run(seed, 5000, model);
    EXPECT_EQ(added.failure, "");
    EXPECT_EQ(original.failure, "");
    ASSERT_EQ(added.waits.size(), original.waits.size());
    const auto differ =
        std::mismatch(added.waits.begin(), added.waits.end(), original.waits.begin());
    EXPECT_TRUE(differ.first == added.waits.end())
        << "first differs at wait " << differ.first - added.waits.begin();
  }
}

// With every mode in play, undoing every step brings back the page the editor started with.
TEST(Storm, WithTheAddedModesOnUndoingEverythingGivesTheStartPageBack) {
  for (uint64_t seed : {31u, 32u, 33u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    testing::ScratchDir scratch;
    scratch.enter();
    const storm::Result result = storm::run(seed, 4000, storm::Options{.undo_all = true});
    EXPECT_EQ(result.failure, "");
    EXPECT_GT(result.undos, 100u);
  }
}

}  // namespace
}  // namespace traxelon
