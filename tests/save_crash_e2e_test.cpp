// A Save interrupted in a real terminal, held at one of its system calls by strace: killed with
// SIGKILL between putting the picture and the anchors in place, it leaves a journal by which the
// next editor's Load finishes it; ended by a signal that can be caught, it first completes and
// leaves no temporary file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "files_util.h"
#include "menu_bar.h"
#include "tmux.h"

namespace traxelon {
namespace {

namespace fs = std::filesystem;
using testing::drawing_shown;
using testing::kLoadZone;
using testing::kSaveZone;
using testing::place_resistor;
using testing::read_bytes;
using testing::ScratchDir;
using testing::text_file_of;
using testing::Tmux;
using testing::TmuxOptions;

std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

bool strace_works() {
  static const bool works = Tmux::run({"strace", "-o", "/dev/null", "true"}).status == 0;
  return works;
}

class SaveCrashE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    TMUX_REQUIRED();
    if (!strace_works()) GTEST_SKIP() << "strace cannot trace here (ptrace is not permitted)";
    // The old pair: a label saved by a first run.
    auto t = start({});
    ASSERT_TRUE(t->ready());
    t->click(20, 7);
    t->send("old");
    ASSERT_TRUE(t->wait_until([&] { return t->capture().text(20, 7, 3) == "old"; }));
    t->click(kSaveZone, 0);
    ASSERT_EQ(t->wait_exit(), 1);
    old_text_ = read_bytes(dir_ / "traxelon.txt");
    old_data_ = read_bytes(dir_ / "traxelon.dat");
  }

  std::unique_ptr<Tmux> start(std::vector<std::string> strace) {
    if (!strace.empty()) {
      strace.insert(strace.begin(), {"strace", "-qq", "-o", "/dev/null"});
      strace.push_back(TRAXELON_BINARY);
    }
    return std::make_unique<Tmux>(TmuxOptions{.command = strace, .cwd = dir_.string()});
  }

  // Draws a resistor at (10, 5) over a fresh page and returns the rows shown.
  static std::vector<std::string> draw(const Tmux& t) {
    EXPECT_TRUE(t.ready());
    EXPECT_TRUE(place_resistor(t, 10, 5));
    return drawing_shown(t);
  }

  ScratchDir scratch_;
  const fs::path dir_ = fs::canonical(scratch_.path());
  std::string old_text_, old_data_;
};

// How many journals `dir` holds: each Save names its own.
int journals_in(const fs::path& dir) {
  int count = 0;
  for (const std::string& name : names_in(dir))
    if (name.rfind(".traxelon.journal", 0) == 0) ++count;
  return count;
}

TEST_F(SaveCrashE2e, KilledBetweenTheTwoRenamesTheNextLoadFinishesTheSave) {
  std::vector<std::string> rows;
  {
    // The first rename puts the new picture in place; strace stops the editor with SIGSTOP as
    // that rename returns, so it stays between the two renames until the SIGKILL ends it.
    auto t = start({"-e", "trace=rename,renameat,renameat2", "-e",
                    "inject=rename,renameat,renameat2:signal=SIGSTOP:when=1"});
    rows = draw(*t);
    const int editor = Tmux::child_of(t->pid());
    ASSERT_GT(editor, 0);
    t->click(kSaveZone, 0);
    // Under strace the editor is in a tracing stop at every system call, so its state says
    // nothing; the new picture does: once it is in place the editor makes no further call.
    ASSERT_TRUE(
        Tmux::wait_until([&] { return read_bytes(dir_ / "traxelon.txt") == text_file_of(rows); }));
    // A mixed pair on disk: the new picture, the old anchors, and the journal that says so.
    EXPECT_EQ(read_bytes(dir_ / "traxelon.dat"), old_data_);
    EXPECT_EQ(journals_in(dir_), 1);
    kill(editor, SIGKILL);
    ASSERT_TRUE(Tmux::wait_until([&] { return Tmux::ended(editor); }));
    EXPECT_EQ(read_bytes(dir_ / "traxelon.dat"), old_data_);
  }
  auto t = start({});
  ASSERT_TRUE(t->ready());
  t->click(kLoadZone, 0);
  EXPECT_TRUE(t->wait_until([&] { return drawing_shown(*t) == rows; }));
  EXPECT_EQ(names_in(dir_), (std::set<std::string>{"traxelon.dat", "traxelon.dat~", "traxelon.txt",
                                                   "traxelon.txt~"}));
  EXPECT_EQ(read_bytes(dir_ / "traxelon.txt~"), old_text_);
  EXPECT_EQ(read_bytes(dir_ / "traxelon.dat~"), old_data_);
  EXPECT_EQ(read_bytes(dir_ / "traxelon.txt"), text_file_of(rows));
  EXPECT_NE(read_bytes(dir_ / "traxelon.dat"), old_data_);
}

TEST_F(SaveCrashE2e, AnEndingSignalDuringTheSaveWaitsForItAndLeavesNoTemporaryFile) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    fs::remove(dir_ / "traxelon.txt~");
    fs::remove(dir_ / "traxelon.dat~");
    // strace sends the signal as the first flush of a new file returns: inside the Save.
    auto t = start(
        {"-e", "trace=fsync", "-e", "inject=fsync:signal=" + std::to_string(sig) + ":when=1"});
    const std::vector<std::string> rows = draw(*t);
    t->click(kSaveZone, 0);
    t->wait_exit();
    EXPECT_EQ(t->exit_signal(), sig);
    EXPECT_EQ(names_in(dir_), (std::set<std::string>{"traxelon.dat", "traxelon.dat~",
                                                     "traxelon.txt", "traxelon.txt~"}));
    EXPECT_EQ(read_bytes(dir_ / "traxelon.txt"), text_file_of(rows));  // saved whole
    EXPECT_EQ(read_bytes(dir_ / "traxelon.dat")[2 * 410], 0);          // the resistor's anchor
  }
}

TEST_F(SaveCrashE2e, AFileSizeLimitFailsTheSaveAndLeavesNothingBehind) {
  TmuxOptions options{.command = {"prlimit", "--fsize=1000", TRAXELON_BINARY}, .cwd = dir_};
  auto t = std::make_unique<Tmux>(options);
  draw(*t);
  t->click(kSaveZone, 0);
  EXPECT_EQ(t->wait_exit(), 1);
  EXPECT_TRUE(t->wait_for_anywhere("Error writing to file"));
  EXPECT_TRUE(t->wait_for_anywhere("traxelon.txt: File too large"));
  EXPECT_EQ(names_in(dir_), (std::set<std::string>{"traxelon.dat", "traxelon.txt"}));
  EXPECT_EQ(read_bytes(dir_ / "traxelon.txt"), old_text_);
  EXPECT_EQ(read_bytes(dir_ / "traxelon.dat"), old_data_);
}

}  // namespace
}  // namespace traxelon
