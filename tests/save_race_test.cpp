// Two editors saving into one directory at the same moment: the Saves take turns, both succeed,
// and the pair left is one editor's whole pair, never one's picture with the other's anchors.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "files/schematic.h"
#include "files_util.h"
#include "harness.h"
#include "scratch_dir.h"

namespace traxelon {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::Session;

struct Pair {
  std::string text, data;
  bool operator==(const Pair&) const = default;
};

// Editor `n`'s drawing: its own label, and a resistor at a place of its own.
Page drawing(int n) {
  Session s;
  s.click(3, 0).click(10 + 20 * n, 5 + n).click(5, 3).keys(n == 0 ? "first" : "second").run();
  return s.page();
}

TEST(SaveRace, TwoEditorsSavingAtOnceLeaveOneWholePair) {
  testing::ScratchDir scratch;
  scratch.enter();
  const Page pages[] = {drawing(0), drawing(1)};
  const Pair pairs[] = {{picture_bytes(pages[0]), anchor_bytes(pages[0])},
                        {picture_bytes(pages[1]), anchor_bytes(pages[1])}};
  ASSERT_NE(pairs[0].text, pairs[1].text);
  ASSERT_NE(pairs[0].data, pairs[1].data);

  int last[2] = {0, 0};
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t children[2];
    for (int n = 0; n < 2; ++n) {
      children[n] = fork();
      ASSERT_GE(children[n], 0);
      if (children[n] == 0) {
        ::close(go[1]);
        char byte;
        (void)!read(go[0], &byte, 1);  // both start when the pipe closes
        _exit(save_pair(pages[n]) == PairWrite::kDone ? 0 : 1);
      }
    }
    ::close(go[0]);
    ::close(go[1]);
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);  // both saved
    }
    const Pair on_disk = {read_bytes("traxelon.txt"), read_bytes("traxelon.dat")};
    ASSERT_TRUE(on_disk == pairs[0] || on_disk == pairs[1]);
    ++last[on_disk == pairs[0] ? 0 : 1];
    // The backup is a whole pair too: one of the two, the pair the last Save replaced.
    if (round > 0) {
      const Pair backup = {read_bytes("traxelon.txt~"), read_bytes("traxelon.dat~")};
      ASSERT_TRUE(backup == pairs[0] || backup == pairs[1]);
    }
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename());
    ASSERT_EQ(names, (std::set<std::string>{"traxelon.dat", "traxelon.dat~", "traxelon.txt",
                                            "traxelon.txt~"}))
        << (round == 0 ? "the first round leaves the first Save's pair as the backup" : "");
  }
  RecordProperty("first_saved_last", last[0]);
  RecordProperty("second_saved_last", last[1]);
}

}  // namespace
}  // namespace traxelon
