// The pair in a directory that another user can write to (a sticky one like /tmp, or a
// group-writable project folder): nothing that user plants there can make a Save, a Load or a
// command of this user's write over a file, show a picture that is not the pair, lose the new
// drawing or hang. The test process is the first user (root); the second acts through
// tests/other_user.h.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "files/pair_directory.h"
#include "files/recovery.h"
#include "files_util.h"
#include "harness.h"
#include "menu_bar.h"
#include "other_user.h"
#include "program.h"
#include "scratch_dir.h"
#include "tmux.h"

namespace traxelon {
namespace {

namespace fs = std::filesystem;
using testing::as_other_user;
using testing::kLoadZone;
using testing::kQuitZone;
using testing::kSaveZone;
using testing::read_bytes;
using testing::run_traxelon;
using testing::Session;
using testing::text_file;
using testing::write_bytes;

// Lines of `text` that hold `needle`.
int lines_with(const std::string& text, const std::string& needle) {
  int count = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (text.substr(start, end - start).find(needle) != std::string::npos) ++count;
    start = end + 1;
  }
  return count;
}

uid_t owner_of(const fs::path& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st.st_uid;
}

class SharedDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::other_user_available()) GTEST_SKIP() << testing::kNeedsRoot;
    fs::permissions(root_, fs::perms(0755));
    fs::create_directory(shared_);
    fs::permissions(shared_, fs::perms(01777));  // as /tmp
    fs::create_directory(root_only_);
    fs::permissions(root_only_, fs::perms(0700));
    write_bytes(secret_, "precious\n");
    fs::permissions(secret_, fs::perms(0600));
  }
  void TearDown() override {
    if (!home_.empty()) fs::current_path(home_);
  }

  // Makes `shared_` the current directory, as the editor works in it.
  void enter() {
    home_ = fs::current_path();
    fs::current_path(shared_);
  }

  testing::ScratchDir scratch_;
  const fs::path root_ = fs::canonical(scratch_.path());
  const fs::path shared_ = root_ / "shared";
  const fs::path root_only_ = root_ / "root-only";
  const fs::path secret_ = root_only_ / "secret.conf";
  fs::path home_;
};

// What the victim runs over the planted files; each reads the pair first.
struct Victim {
  const char* name;
  std::function<std::string(const fs::path& shared)> run;  // returns what went to stderr
};

const std::vector<Victim>& victims() {
  static const std::vector<Victim> list = {
      {"check",
       [](const fs::path& shared) {
         return run_traxelon({"check", shared.string()}).err;
       }},
      {"import",
       [](const fs::path& shared) {
         const fs::path drawing = shared.parent_path() / "drawing.txt";
         write_bytes(drawing, "  IN----OUT\n");
         return run_traxelon({"import", "--output-dir=" + shared.string(), drawing.string()}).err;
       }},
      {"Load",
       [](const fs::path& shared) {
         const fs::path home = fs::current_path();
         fs::current_path(shared);
         Session s;
         s.click(kLoadZone, 0).click(kQuitZone, 0).run();
         fs::current_path(home);
         return s.err();
       }},
      {"Save",
       [](const fs::path& shared) {
         const fs::path home = fs::current_path();
         fs::current_path(shared);
         Session s;
         s.click(5, 3).keys("mine").click(kSaveZone, 0).run();
         fs::current_path(home);
         return s.err();
       }},
  };
  return list;
}

// The attack: a staged file of the other user's with its picture, and a committed journal that
// names it, to be renamed over whatever "traxelon.txt" stands for.
bool plant_journal(const fs::path& shared) {
  return as_other_user([&] {
    write_bytes(shared / ".traxelon.txt.abcdef", "OWNED\n");
    write_bytes(shared / ".traxelon.journal",
                "traxelon journal\nnew text rename here abcdef\ncommit\n");
    return fs::exists(shared / ".traxelon.journal");
  });
}

TEST_F(SharedDirectory, APlantedJournalNeverPutsAnotherUsersFileOverALinksTarget) {
  for (const Victim& v : victims()) {
    SCOPED_TRACE(v.name);
    fs::remove_all(shared_);
    fs::create_directory(shared_);
    fs::permissions(shared_, fs::perms(01777));
    ASSERT_TRUE(as_other_user([&] {
      fs::create_symlink(secret_, shared_ / "traxelon.txt");
      return true;
    }));
    ASSERT_TRUE(plant_journal(shared_));
    const std::string err = v.run(shared_);
    EXPECT_EQ(read_bytes(secret_), "precious\n");
    EXPECT_EQ(owner_of(secret_), 0u);
    EXPECT_TRUE(fs::is_symlink(shared_ / "traxelon.txt"));
    EXPECT_EQ(read_bytes(shared_ / ".traxelon.txt.abcdef"), "OWNED\n");  // left alone
    EXPECT_TRUE(fs::exists(shared_ / ".traxelon.journal"));
    EXPECT_EQ(lines_with(err, ".traxelon.journal"), 1) << err;
  }
}

TEST_F(SharedDirectory, APlantedJournalNeverGivesTheOtherUserThisUsersPicture) {
  for (const Victim& v : victims()) {
    SCOPED_TRACE(v.name);
    fs::remove_all(shared_);
    fs::create_directory(shared_);
    fs::permissions(shared_, fs::perms(01777));
    write_bytes(shared_ / "traxelon.txt", text_file({{2, "the victim's picture"}}));
    ASSERT_TRUE(plant_journal(shared_));
    const std::string err = v.run(shared_);
    EXPECT_EQ(owner_of(shared_ / "traxelon.txt"), 0u);
    EXPECT_NE(read_bytes(shared_ / "traxelon.txt"), "OWNED\n");
    EXPECT_TRUE(fs::exists(shared_ / ".traxelon.journal"));
    EXPECT_EQ(lines_with(err, ".traxelon.journal"), 1) << err;
  }
}

// A victim who is no root (root passes the sticky bit) against an attacker who is another user
// again: the victim writes and reads the pair with the program, as that user.
class TwoUsers : public SharedDirectory {
 protected:
  static constexpr uid_t kVictim = testing::kOtherUid;
  static constexpr uid_t kAttacker = testing::kThirdUid;

  // The victim imports a drawing whose row 1 reads `label` into `shared_`.
  testing::ProgramRun save(const std::string& label) {
    const fs::path drawing = root_ / "drawing.txt";
    write_bytes(drawing, label + "\n");
    fs::permissions(drawing, fs::perms(0644));
    return testing::run_program(testing::other_user_command(
        {TRAXELON_BINARY, "import", "--output-dir=" + shared_.string(), drawing.string()}));
  }
  // The picture the victim's export of `shared_` shows, as text.
  testing::ProgramRun load() {
    return testing::run_program(
        testing::other_user_command({TRAXELON_BINARY, "export", shared_.string()}));
  }
  // An empty directory, the victim's first pair in it, then what the attacker plants.
  bool first_pair_then(const std::function<void(const fs::path&)>& plant) {
    for (const auto& entry : fs::directory_iterator(shared_)) fs::remove_all(entry.path());
    return save("first").status == 0 && testing::as_user(kAttacker, [&] {
             plant(shared_);
             return true;
           });
  }
};

// The backup is the victim's old pair, whole, or there is none and one line says so: never a
// file of the attacker's beside one of the victim's.
TEST_F(TwoUsers, ABackupNameAnotherUserHoldsLeavesNoBackupAndSaysSo) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> plant;
  } cases[] = {
      {"the picture's backup",
       [](const fs::path& d) { write_bytes(d / "traxelon.txt~", "the attacker's picture\n"); }},
      {"the anchors' backup",
       [](const fs::path& d) { write_bytes(d / "traxelon.dat~", "the attacker's anchors"); }},
      {"a directory as the picture's backup",
       [](const fs::path& d) { fs::create_directory(d / "traxelon.txt~"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(first_pair_then(c.plant));
    const testing::ProgramRun second = save("second");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(lines_with(second.err, "backup"), 1) << second.err;
    // What remains of the backup names: only the attacker's, never one of the victim's.
    for (const char* name : {"traxelon.txt~", "traxelon.dat~"}) {
      if (fs::exists(fs::symlink_status(shared_ / name))) {
        EXPECT_EQ(owner_of(shared_ / name), kAttacker) << name;
      }
    }
    EXPECT_EQ(load().out, "second\n");
  }
}

// A directory its user may search and write but not read (a drop box) still holds a pair: its
// names are found without listing it.
TEST_F(TwoUsers, ADirectoryThatCannotBeReadStillTakesAndGivesThePair) {
  ASSERT_EQ(chown(shared_.c_str(), kVictim, kVictim), 0);
  fs::permissions(shared_, fs::perms(0300));
  EXPECT_EQ(save("first").status, 0);
  fs::permissions(shared_, fs::perms(0100));
  EXPECT_EQ(load().out, "first\n");
}

// Names of the journal planted by another user block nothing, turn off neither the journal nor
// the backup, and change nothing of what is loaded.
TEST_F(TwoUsers, APlantedJournalBlocksNothingAndChangesNothingLoaded) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> plant;
  } cases[] = {
      {"an empty journal", [](const fs::path& d) { write_bytes(d / ".traxelon.journal", ""); }},
      {"a committed journal",
       [](const fs::path& d) {
         write_bytes(d / ".traxelon.txt.abcdef", "ATTACKER\r\n");
         write_bytes(d / ".traxelon.journal",
                     "traxelon journal\nnew text rename here abcdef\ncommit\n");
       }},
      {"a directory", [](const fs::path& d) { fs::create_directory(d / ".traxelon.journal"); }},
      {"a FIFO", [](const fs::path& d) { mkfifo((d / ".traxelon.journal").c_str(), 0644); }},
      {"a symbolic link",
       [](const fs::path& d) { fs::create_symlink("/etc/passwd", d / ".traxelon.journal"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(first_pair_then(c.plant));
    EXPECT_EQ(load().out, "first\n");
    const testing::ProgramRun second = save("second");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(lines_with(second.err, ".traxelon.journal"), 1) << second.err;
    EXPECT_EQ(load().out, "second\n");
    // The journal was kept and the backup made: the old pair, whole.
    EXPECT_EQ(read_bytes(shared_ / "traxelon.txt~"), text_file({{1, "first"}}));
    EXPECT_EQ(read_bytes(shared_ / "traxelon.dat~").size(), 4000u);
    EXPECT_EQ(owner_of(shared_ / ".traxelon.journal"), kAttacker);
  }
}

// Save and import refuse a pair name that is one file with a backup name or the journal, and
// name both; nothing is written. The links are the directory owner's, so they are followed.
TEST_F(SharedDirectory, APairNameThatIsABackupOrTheJournalIsRefused) {
  const struct {
    const char* pair;
    const char* other;
    bool other_exists;
  } cases[] = {
      {"traxelon.txt", "traxelon.txt~", true},      {"traxelon.txt", "traxelon.dat~", true},
      {"traxelon.txt", ".traxelon.journal", false}, {"traxelon.dat", "traxelon.dat~", true},
      {"traxelon.dat", "traxelon.txt~", true},      {"traxelon.dat", ".traxelon.journal", false},
  };
  const fs::path owned = root_ / "owned";
  for (const auto& c : cases) {
    const std::string what = std::string(c.pair) + " -> " + c.other;
    SCOPED_TRACE(what);
    fs::remove_all(owned);
    fs::create_directory(owned);
    fs::permissions(owned, fs::perms(0777));
    ASSERT_EQ(chown(owned.c_str(), testing::kOtherUid, testing::kOtherUid), 0);
    write_bytes(owned / "traxelon.txt", text_file({{2, "old picture"}}));
    write_bytes(owned / "traxelon.dat", std::string(4000, '\xff'));
    write_bytes(owned / "traxelon.txt~", text_file({{2, "older picture"}}));
    write_bytes(owned / "traxelon.dat~", std::string(4000, '\x01'));
    fs::remove(owned / c.pair);
    ASSERT_TRUE(as_other_user([&] {
      fs::create_symlink(c.other, owned / c.pair);
      return true;
    }));
    auto before = [&] {
      std::map<std::string, std::string> files;
      for (const auto& entry : fs::directory_iterator(owned))
        files[entry.path().filename()] = fs::is_symlink(entry.path())
                                             ? "-> " + fs::read_symlink(entry.path()).string()
                                             : read_bytes(entry.path());
      return files;
    };
    const auto files = before();
    const std::string kind = std::string(c.pair) == "traxelon.txt" ? "text" : "data";

    const fs::path home = fs::current_path();
    fs::current_path(owned);
    Session s;
    s.click(5, 3).keys("new").click(kSaveZone, 0).run();
    fs::current_path(home);
    EXPECT_EQ(s.err(), "Cannot open " + kind + " file.\n");
    EXPECT_EQ(before(), files);

    const fs::path drawing = root_ / "drawing.txt";
    write_bytes(drawing, "new\n");
    const auto imported =
        run_traxelon({"import", "--output-dir=" + owned.string(), drawing.string()});
    EXPECT_EQ(imported.status, 1);
    EXPECT_EQ(lines_with(imported.err, std::string(c.pair) + "': the same file as " + c.other), 1)
        << imported.err;
    EXPECT_EQ(before(), files);
  }
}

// Another user holds the directory's lock (an flock anyone who may read the directory can take)
// and never lets it go: every reader and writer waits a few seconds, then fails as it fails
// when a file cannot be opened, nothing lost.
class LockedDirectory : public SharedDirectory {
 protected:
  void SetUp() override {
    SharedDirectory::SetUp();
    if (IsSkipped()) return;
    write_bytes(shared_ / "traxelon.txt", text_file({{2, "the pair on disk"}}));
    write_bytes(shared_ / "traxelon.dat", std::string(4000, '\xff'));
    before_ = snapshot();
    lock_ = std::make_unique<testing::HeldLock>(shared_.string());
    ASSERT_TRUE(lock_->held());
  }
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(shared_))
      files[entry.path().filename()] = read_bytes(entry.path());
    return files;
  }
  // The text of row 0 in a frame.
  static std::string row0(const Display& d) {
    std::string text;
    for (int col = 0; col < kColumns; ++col) text += static_cast<char>(d.at(col, 0) & 0xFF);
    return text;
  }
  static std::string padded(std::string text) {
    text.resize(kColumns, ' ');
    return text;
  }

  // The editor opens the pair at start, so it first waits for the lock, gives up and starts
  // on a blank page: the script lets that time pass before anything else arrives.
  static void opened_blank(Session& s) { s.at_once({After{traxelon::kLockPatience}}); }

  std::map<std::string, std::string> before_;
  std::unique_ptr<testing::HeldLock> lock_;
};

TEST_F(LockedDirectory, CommandsFailInOneLine) {
  const fs::path drawing = root_ / "drawing.txt";
  write_bytes(drawing, "new\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"check", shared_.string()},
        {"export", shared_.string()},
        {"import", "--output-dir=" + shared_.string(), drawing.string()}}) {
    SCOPED_TRACE(args[0]);
    const testing::ProgramRun r = run_traxelon(args);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lines_with(r.err, ""), 1) << r.err;
    EXPECT_EQ(lines_with(r.err,
                         "another process holds the lock on this directory (waited 5 "
                         "seconds)"),
              1)
        << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(snapshot(), before_);
}

TEST_F(LockedDirectory, CtrlSAndLoadWaitOnTheMenuBarThenSayWhyAndTheEditorGoesOn) {
  enter();
  const std::string dir = shared_.string();
  for (const bool save : {true, false}) {
    SCOPED_TRACE(save ? "Ctrl+S" : "Load");
    auto start = [&](Session& s) -> Session& {
      opened_blank(s);
      s.click(5, 3).keys("ab");
      return save ? s.key(testing::kCtrlS) : s.click(kLoadZone, 0);
    };
    // A terminal's reply a second into the wait (it shows the screen, and is no key), then
    // Ctrl+R (the page one cell right) a second after the wait has given up.
    Session s;
    start(s).at_once({After{std::chrono::seconds(1)}, testing::Bytes("\x1b]11;rgb:0/0/0\x07")});
    const size_t waiting = s.scripted() - 1;
    s.at_once({After{traxelon::kLockPatience}, testing::Key(testing::kCtrlR)}).run();
    EXPECT_FALSE(s.ended());
    ASSERT_GT(s.frames().size(), waiting + 1);
    EXPECT_EQ(row0(s.frames()[waiting]),
              padded("Waiting: another process holds the lock on " + dir));
    EXPECT_EQ(row0(s.frames()[waiting + 1]),
              padded((save ? "Not saved" : "Not loaded") +
                     std::string(": another process holds the lock on ") + dir));
    EXPECT_EQ(s.row(0).substr(51), testing::kMenuWords);
    EXPECT_EQ(s.map_row(3).substr(6, 2), "ab");

    // A key pressed while it waits is not lost: it acts after the wait.
    Session pressed;
    start(pressed).at_once({After{std::chrono::seconds(1)}, testing::Key(testing::kCtrlR)}).run();
    EXPECT_EQ(pressed.map_row(3).substr(6, 2), "ab");
    EXPECT_EQ(snapshot(), before_);
  }
}

TEST_F(LockedDirectory, SaveFailsAsASaveFailsAndTheBreakKeyEndsTheWait) {
  enter();
  {
    Session s;
    opened_blank(s);
    s.click(5, 3).keys("ab").click(kSaveZone, 0).run();
    EXPECT_EQ(s.status(), 1);
    EXPECT_EQ(s.err(), "Cannot open text file.\n");
    EXPECT_EQ(std::string(noted_failure()),
              "traxelon: " + shared_.string() +
                  ": another process holds the lock on this directory (waited 5 seconds)\n");
  }
  {
    Session s;
    opened_blank(s);
    s.click(5, 3).keys("ab").click(kSaveZone, 0).at_once({After{std::chrono::seconds(1)}});
    s.ctrl_c().run();
    EXPECT_EQ(s.signal(), SIGINT);
  }
  EXPECT_EQ(snapshot(), before_);
}

// In a real terminal: the wait is painted, and Ctrl+C ends it and the editor, keeping the
// drawing.
TEST_F(LockedDirectory, TheWaitShowsInTheTerminalAndCtrlCEndsIt) {
  TMUX_REQUIRED();
  testing::Tmux t({.cwd = shared_.string()});
  // The pair is opened at start: the editor waits for the lock, then says it did not load it.
  const std::chrono::seconds patient{15};
  ASSERT_TRUE(t.wait_for_text(0, "Waiting: another process holds the lock on " + shared_.string(),
                              patient));
  ASSERT_TRUE(t.wait_for_text(
      0, "Not loaded: another process holds the lock on " + shared_.string(), patient));
  ASSERT_TRUE(t.ready());
  t.click(5, 3);
  t.send("ab");
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(5, 3, 2) == "ab"; }));
  t.send("\x13");  // Ctrl+S
  ASSERT_TRUE(t.wait_for_text(0, "Waiting: another process holds the lock on " + shared_.string()));
  t.send("\x03");
  t.wait_exit();
  EXPECT_EQ(t.exit_signal(), SIGINT);
  EXPECT_TRUE(t.wait_for_anywhere("traxelon: the drawing is kept in " + shared_.string() +
                                  "/traxelon-recovered-1"));
}

}  // namespace
}  // namespace traxelon
