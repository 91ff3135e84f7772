// The recovery copy in a real terminal: a drawing the editor would lose by ending (the break
// key, a closed terminal, SIGTERM, a crash signal, a failed Save) is kept as a pair in a new
// directory beside the schematic, one line says where, and a new editor started there loads it to
// the same screen. Quit, and an ending with nothing changed, keep nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files_util.h"
#include "menu_bar.h"
#include "other_user.h"
#include "tmux.h"

namespace traxelon {
namespace {

namespace fs = std::filesystem;
using testing::drawing_shown;
using testing::kLoadZone;
using testing::kQuitZone;
using testing::kResistor;
using testing::kSaveZone;
using testing::PaneScreen;
using testing::place_resistor;
using testing::read_bytes;
using testing::ScratchDir;
using testing::Tmux;
using testing::TmuxOptions;

// A resistor at (10, 5) and the label "R1" above it.
void draw(const Tmux& t) {
  ASSERT_TRUE(t.ready());
  ASSERT_TRUE(place_resistor(t, 10, 5));
  t.click(10, 4);
  t.send("R1");
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(10, 4, 2) == "R1"; }));
}

bool holds_pair(const fs::path& dir) {
  return fs::is_regular_file(dir / "traxelon.txt") && fs::is_regular_file(dir / "traxelon.dat") &&
         fs::file_size(dir / "traxelon.dat") == 4000;
}

std::vector<std::string> recoveries(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind("traxelon-recovered-", 0) == 0)
      found.push_back(entry.path().filename());
  return found;
}

std::string kept_line(const fs::path& dir) {
  return "traxelon: the drawing is kept in " + dir.string() +
         "; to get it back, start traxelon there";
}

class RecoveryE2e : public ::testing::Test {
 protected:
  void SetUp() override { TMUX_REQUIRED(); }

  static std::unique_ptr<Tmux> start(const fs::path& cwd, TmuxOptions options = {}) {
    options.cwd = cwd.string();
    return std::make_unique<Tmux>(std::move(options));
  }

  // A new editor in `dir` loads the pair kept there and shows `rows`.
  static void expect_loads_to(const fs::path& dir, const std::vector<std::string>& rows) {
    auto t = start(dir);
    ASSERT_TRUE(t->ready());
    t->click(kLoadZone, 0);
    EXPECT_TRUE(t->wait_until([&] { return drawing_shown(*t) == rows; }));
    t->click(kQuitZone, 0);
    EXPECT_EQ(t->wait_exit(), 1);
  }

  ScratchDir scratch_;
  const fs::path dir_ = fs::canonical(scratch_.path());
};

struct Ending {
  const char* name;
  void (*prepare)(const fs::path& dir);
  void (*end)(Tmux& t);
  bool pane_stays;  // the terminal is still there to show the line
};

const Ending kEndings[] = {
    {"BreakKey", [](const fs::path&) {}, [](Tmux& t) { t.send("\x03"); }, true},
    {"SIGTERM", [](const fs::path&) {}, [](Tmux& t) { t.signal(SIGTERM); }, true},
    {"CrashSignal", [](const fs::path&) {}, [](Tmux& t) { t.signal(SIGSEGV); }, true},
    {"HangUpByClosingThePane", [](const fs::path&) {},
     [](Tmux& t) {
       t.tmux({"kill-pane", "-t", "main"});
     },
     false},
    {"FailedSave", [](const fs::path& dir) { fs::create_directory(dir / "traxelon.txt"); },
     [](Tmux& t) { t.click(kSaveZone, 0); }, true},
};

void PrintTo(const Ending& e, std::ostream* os) {
  *os << e.name;
}

class Endings : public RecoveryE2e, public ::testing::WithParamInterface<Ending> {};

TEST_P(Endings, KeepTheChangedDrawingBesideTheSchematic) {
  const Ending& e = GetParam();
  e.prepare(dir_);
  const fs::path kept = dir_ / "traxelon-recovered-1";
  std::vector<std::string> rows;
  {
    auto t = start(dir_);
    draw(*t);
    rows = drawing_shown(*t);
    e.end(*t);
    ASSERT_TRUE(Tmux::wait_until([&] { return holds_pair(kept); }));
    if (e.pane_stays) {
      EXPECT_TRUE(t->wait_for_anywhere(kept_line(kept))) << t->scrollback();
    }
  }
  EXPECT_EQ(recoveries(dir_), std::vector<std::string>{"traxelon-recovered-1"});
  expect_loads_to(kept, rows);
}

INSTANTIATE_TEST_SUITE_P(Recovery, Endings, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecoveryE2e, AFailedSaveSaysWhyThenWhereTheDrawingIsKeptAndCountsUp) {
  fs::create_directory(dir_ / "traxelon.txt");
  fs::create_directory(dir_ / "traxelon-recovered-1");  // an earlier recovery stays as it is
  auto t = start(dir_);
  draw(*t);
  t->click(kSaveZone, 0);
  EXPECT_EQ(t->wait_exit(), 1);
  const fs::path kept = dir_ / "traxelon-recovered-2";
  ASSERT_TRUE(t->wait_for_anywhere(kept_line(kept)));
  const std::string shown = t->scrollback();
  const size_t message = shown.find("Cannot open text file.");
  const size_t why =
      shown.find("traxelon: " + (dir_ / "traxelon.txt").string() + ": Is a directory");
  const size_t where = shown.find(kept_line(kept));
  ASSERT_NE(message, std::string::npos) << shown;
  ASSERT_NE(why, std::string::npos) << shown;
  EXPECT_LT(message, why);
  EXPECT_LT(why, where);
  EXPECT_TRUE(fs::is_empty(dir_ / "traxelon-recovered-1"));
  EXPECT_TRUE(holds_pair(kept));
}

TEST_F(RecoveryE2e, QuitAndAnUnchangedDrawingKeepNothing) {
  const struct {
    const char* what;
    std::function<void(Tmux&)> run;
  } cases[] = {
      {"Quit after drawing",
       [](Tmux& t) {
         draw(t);
         t.click(kQuitZone, 0);
       }},
      {"the break key on the start page",
       [](Tmux& t) {
         ASSERT_TRUE(t.ready());
         t.send("\x03");
       }},
      {"SIGTERM right after a Load",
       [](Tmux& t) {
         ASSERT_TRUE(t.ready());
         t.click(kLoadZone, 0);
         ASSERT_TRUE(t.wait_until([&] { return t.capture().text(11, 5, 13) == kResistor; }));
         t.signal(SIGTERM);
       }},
  };
  {
    // The pair the Load case reads.
    auto t = start(dir_);
    draw(*t);
    t->click(kSaveZone, 0);
    ASSERT_EQ(t->wait_exit(), 1);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto t = start(dir_);
    c.run(*t);
    t->wait_exit();
    EXPECT_TRUE(t->dead());
    EXPECT_EQ(t->scrollback().find("traxelon: "), std::string::npos);
    EXPECT_TRUE(recoveries(dir_).empty());
  }
}

// Runs the editor as another user where this process is root, so that permission bits bind.
std::vector<std::string> without_root() {
  if (geteuid() != 0) return {TRAXELON_BINARY};
  return testing::other_user_command({TRAXELON_BINARY});
}

// The directory under `tmp` that the line on the terminal names as the copy's: in the shared
// $TMPDIR it gets a name no one could foresee, "traxelon-recovered-" and six letters or digits.
fs::path kept_under(const Tmux& t, const fs::path& tmp) {
  const std::string said = "traxelon: the drawing is kept in " + tmp.string() + "/";
  if (!t.wait_for_anywhere(said)) return {};
  const std::string shown = t.scrollback();
  const size_t at = shown.find(said) + said.size();
  const std::string name = shown.substr(at, shown.find(';', at) - at);
  const std::string prefix = "traxelon-recovered-";
  if (name.size() != prefix.size() + 6 || name.rfind(prefix, 0) != 0 ||
      name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789", prefix.size()) !=
          std::string::npos)
    return {};
  return tmp / name;
}

TEST_F(RecoveryE2e, WhereNothingCanBeWrittenTheDrawingIsKeptUnderTmpdir) {
  const fs::path locked = dir_ / "locked", tmp = dir_ / "tmp";
  fs::create_directory(locked);
  fs::create_directory(tmp);
  for (const char* name : {"traxelon.txt", "traxelon.dat"}) {
    std::ofstream(locked / name) << "old";
    fs::permissions(locked / name, fs::perms(0444));
  }
  fs::permissions(locked, fs::perms(0555));
  fs::permissions(tmp, fs::perms(0777));
  fs::permissions(dir_, fs::perms(0755));
  std::vector<std::string> rows;
  fs::path kept;
  {
    auto t = start(locked, {.command = without_root(), .env = {"TMPDIR=" + tmp.string()}});
    draw(*t);
    rows = drawing_shown(*t);
    t->click(kSaveZone, 0);
    EXPECT_EQ(t->wait_exit(), 1);
    kept = kept_under(*t, tmp);
    ASSERT_FALSE(kept.empty()) << t->scrollback();
    EXPECT_TRUE(t->wait_for_anywhere(kept_line(kept)));
    EXPECT_TRUE(t->wait_for_anywhere("Cannot open text file."));
    EXPECT_TRUE(t->wait_for_anywhere((locked / "traxelon.txt").string() + ": Permission denied"));
    EXPECT_EQ(fs::status(kept).permissions(), fs::perms(0700));  // $TMPDIR is shared
  }
  EXPECT_TRUE(recoveries(locked).empty());
  EXPECT_EQ(read_bytes(locked / "traxelon.txt"), "old");
  expect_loads_to(kept, rows);
}

// Another user cannot stop the copy under the shared $TMPDIR by taking the names it might use:
// there it gets a name no one can foresee.
TEST_F(RecoveryE2e, NamesTakenUnderTmpdirNeverStopTheCopy) {
  if (geteuid() != 0) GTEST_SKIP() << "planting names as another user takes root";
  const fs::path locked = dir_ / "locked", tmp = dir_ / "tmp";
  fs::create_directory(locked);
  fs::create_directory(tmp);
  fs::permissions(locked, fs::perms(0555));
  fs::permissions(tmp, fs::perms(01777));
  fs::permissions(dir_, fs::perms(0755));
  for (int n = 1; n <= 9999; ++n)
    fs::create_directory(tmp / ("traxelon-recovered-" + std::to_string(n)));
  std::vector<std::string> rows;
  fs::path kept;
  {
    auto t = start(locked, {.command = without_root(), .env = {"TMPDIR=" + tmp.string()}});
    draw(*t);
    rows = drawing_shown(*t);
    t->send("\x03");
    t->wait_exit();
    kept = kept_under(*t, tmp);
    ASSERT_FALSE(kept.empty()) << t->scrollback();
  }
  EXPECT_TRUE(holds_pair(kept)) << kept;
  EXPECT_EQ(fs::status(kept).permissions(), fs::perms(0700));
  struct stat st {};
  ASSERT_EQ(stat(kept.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, testing::kOtherUid);
  expect_loads_to(kept, rows);
}

}  // namespace
}  // namespace traxelon
