// Two editors saving into one directory at the same moment: the Saves take turns, both succeed,
// and the pair left is one editor's whole pair, never one's picture with the other's anchors.
// Each editor tells whether it found the directory taken and waited for the other, so the test
// shows that the Saves did overlap, both ways round, and that the one that waited is the one
// whose pair is left.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "files/disk.h"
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

// The real disk, noting when a Save found the lock taken (the lock is tried without blocking
// and tried again until it is free).
class NotingDisk final : public Disk {
 public:
  int flock(int fd, int operation) override {
    const int result = ::flock(fd, operation);
    if (result != 0 && errno == EWOULDBLOCK && (operation & LOCK_EX)) waited = true;
    return result;
  }
  bool waited = false;
};

// How a child's Save ended: its exit status.
constexpr int kSaved = 0, kFailed = 1, kSavedAfterWaiting = 2;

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

  // Rounds until each editor has once found the other saving and waited for it (at least 200,
  // at most 2000): each order of two overlapping Saves seen.
  int last[2] = {0, 0}, waited[2] = {0, 0};
  int round = 0;
  for (; round < 200 || ((waited[0] == 0 || waited[1] == 0) && round < 2000); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t children[2];
    for (int k = 0; k < 2; ++k) {
      const int n = (round + k) % 2;  // each editor started first in every other round
      children[n] = fork();
      ASSERT_GE(children[n], 0);
      if (children[n] == 0) {
        ::close(go[1]);
        char byte;
        (void)!read(go[0], &byte, 1);  // both start when the pipe closes
        NotingDisk disk;
        UseDisk noting(disk);
        const bool saved = save_pair(pages[n]) == PairWrite::kDone;
        _exit(!saved ? kFailed : disk.waited ? kSavedAfterWaiting : kSaved);
      }
    }
    ::close(go[0]);
    ::close(go[1]);
    int ended[2];
    for (int n = 0; n < 2; ++n) {
      int status = 0;
      ASSERT_EQ(waitpid(children[n], &status, 0), children[n]);
      ASSERT_TRUE(WIFEXITED(status));
      ended[n] = WEXITSTATUS(status);
      ASSERT_NE(ended[n], kFailed) << "editor " << n << " did not save";
    }
    ASSERT_FALSE(ended[0] == kSavedAfterWaiting && ended[1] == kSavedAfterWaiting);
    const Pair on_disk = {read_bytes("traxelon.txt"), read_bytes("traxelon.dat")};
    ASSERT_TRUE(on_disk == pairs[0] || on_disk == pairs[1]);
    const int winner = on_disk == pairs[0] ? 0 : 1;
    ++last[winner];
    for (int n = 0; n < 2; ++n) {
      if (ended[n] != kSavedAfterWaiting) continue;
      ++waited[n];
      // The one that waited saved second: its pair is the one left.
      ASSERT_EQ(winner, n) << "editor " << n << " waited, yet the other's pair is left";
    }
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
  EXPECT_GT(waited[0], 0) << "in " << round << " rounds editor 0 never waited for editor 1";
  EXPECT_GT(waited[1], 0) << "in " << round << " rounds editor 1 never waited for editor 0";
  RecordProperty("rounds", round);
  RecordProperty("first_saved_last", last[0]);
  RecordProperty("second_saved_last", last[1]);
  RecordProperty("first_waited", waited[0]);
  RecordProperty("second_waited", waited[1]);
}

}  // namespace
}  // namespace traxelon
