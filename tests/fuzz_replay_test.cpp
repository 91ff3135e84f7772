// Replays every committed fuzz input under the sanitizers of the test build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz.h"

namespace traxelon {
namespace {

// Hands each fuzz target, in this one process, the whole contents of each file in the corpus
// directory that bears the target's name.
TEST(FuzzCorpus, EveryCommittedInputRunsClean) {
  namespace fs = std::filesystem;
  for (const auto& target : fuzz::targets()) {
    fs::path dir = fs::path(TRAXELON_SOURCE_DIR) / "tests/fuzz/corpus" / target.name;
    // A missing directory ends the test here, before the iterator below would throw on it.
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
      SCOPED_TRACE(entry.path().string());
      target.run(bytes.data(), bytes.size());
      ++inputs;
    }
    // Without this count an empty directory would pass with its target never run.
    EXPECT_GT(inputs, 0) << target.name;
  }
}

}  // namespace
}  // namespace traxelon
