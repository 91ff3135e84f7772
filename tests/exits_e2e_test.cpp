// Every way the editor can end, in a real terminal: the terminal's modes come back each time
// and no file is written where none should be.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "menu_bar.h"
#include "tmux.h"

namespace traxelon {
namespace {

namespace fs = std::filesystem;
using testing::kQuitZone;
using testing::kSaveZone;
using testing::Tmux;
using testing::TmuxOptions;

// Runs the editor in a tmux pane once for each row of a table, ends it in that row's way, and
// compares the exit status, signal, terminal modes, message and directory contents with the row. A
// row's prepare step changes the fresh scratch directory before the editor starts there; its end
// step acts on the running terminal. The files are listed last, after the wait for the exit.
struct Ending {
  const char* name;
  std::function<void(const fs::path& dir)> prepare;
  std::function<void(Tmux&)> end;
  int status;  // -1 when a signal ends it
  int signal;
  std::set<std::string> files;  // what the directory holds afterwards
  const char* message;          // shown in the terminal after the editor has gone, or ""
};

void nothing(const fs::path&) {}

// In SaveFailure a directory takes the data file's name, so it cannot be opened for writing. That
// directory is itself the one entry expected afterwards; a traxelon.txt beside it fails the test.
const Ending kEndings[] = {
    {"Quit", nothing, [](Tmux& t) { t.click(kQuitZone, 0); }, 1, 0, {}, ""},
    {"Save",
     nothing,
     [](Tmux& t) { t.click(kSaveZone, 0); },
     1,
     0,
     {"traxelon.dat", "traxelon.txt"},
     ""},
    {"SaveFailure",
     [](const fs::path& dir) { fs::create_directory(dir / "traxelon.dat"); },
     [](Tmux& t) { t.click(kSaveZone, 0); },
     1,
     0,
     {"traxelon.dat"},
     "Cannot open data file."},
    {"CtrlC", nothing, [](Tmux& t) { t.send("\x03"); }, -1, SIGINT, {}, ""},
    {"SIGTERM", nothing, [](Tmux& t) { t.signal(SIGTERM); }, -1, SIGTERM, {}, ""},
    {"SIGHUP", nothing, [](Tmux& t) { t.signal(SIGHUP); }, -1, SIGHUP, {}, ""},
    {"SIGINT", nothing, [](Tmux& t) { t.signal(SIGINT); }, -1, SIGINT, {}, ""},
    {"SIGSEGV", nothing, [](Tmux& t) { t.signal(SIGSEGV); }, -1, SIGSEGV, {}, ""},
    {"SIGUSR1", nothing, [](Tmux& t) { t.signal(SIGUSR1); }, -1, SIGUSR1, {}, ""},
    {"SIGALRM", nothing, [](Tmux& t) { t.signal(SIGALRM); }, -1, SIGALRM, {}, ""},
};

class Exits : public ::testing::TestWithParam<Ending> {};

TEST_P(Exits, TheTerminalComesBackAndOnlyExpectedFilesAreWritten) {
  TMUX_REQUIRED();
  const Ending& e = GetParam();
  testing::ScratchDir scratch;
  const fs::path dir = scratch.path();
  e.prepare(dir);
  {
    TmuxOptions options;
    options.cwd = dir.string();
    Tmux t(options);
    ASSERT_TRUE(t.ready());
    e.end(t);
    int status = t.wait_exit();
    EXPECT_EQ(status, e.status);
    EXPECT_EQ(t.exit_signal(), e.signal);
    // One digit for each flag, three for mouse reporting and one for the alternate screen, so
    // "0000" means all four are off.
    EXPECT_EQ(t.format("#{mouse_all_flag}#{mouse_sgr_flag}#{mouse_any_flag}#{alternate_on}"),
              "0000");
    // An empty message starts with its terminating zero, which skips the search.
    if (*e.message) {
      EXPECT_TRUE(t.wait_for_anywhere(e.message)) << e.message;
    }
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) files.insert(entry.path().filename());
    EXPECT_EQ(files, e.files);
  }
}

// GoogleTest finds this by argument type and prints the row's name in place of its raw bytes.
void PrintTo(const Ending& c, std::ostream* os) {
  *os << c.name;
}

// The names become test name suffixes, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(EveryEnding, Exits, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace traxelon
