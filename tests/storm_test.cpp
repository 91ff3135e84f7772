// A short event storm on every test run; `make fuzz` runs a long one.
#include "storm/storm.h"

#include <gtest/gtest.h>

#include <fstream>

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

}  // namespace
}  // namespace traxelon
