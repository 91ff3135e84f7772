// A Save cut off after any one of its file-system calls (as SIGKILL or a power cut would cut it)
// never leaves a mixed pair: the next Load finishes or undoes it, sees the whole old drawing or
// the whole new one, and leaves no temporary or journal file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "display/endings.h"
#include "files/disk.h"
#include "files/schematic.h"
#include "fuzz/memory_disk.h"
#include "harness.h"
#include "menu_bar.h"

namespace traxelon {
namespace {

using testing::kLoadZone;
using testing::kSaveZone;
using testing::MemoryDisk;
using testing::Session;

// A MemoryDisk that dies after a number of calls: from then on every call fails and changes
// nothing, as if the process had been killed right after the last one that went through.
class CutDisk : public MemoryDisk {
 public:
  void cut_after(long calls) { left_ = calls; }
  bool was_cut() const { return left_ < 0; }
  long calls() const { return calls_; }  // made so far, cut off or not
  // The process is gone: its descriptors close, and the disk works again for the next one.
  void revive() {
    close_all();
    left_ = -2;
  }
  bool refuse_giving_away = false;  // fchown to another owner fails, as for everyone but root

#define TRAXELON_CUT(call, ...) \
  if (dead()) return fail();    \
  return MemoryDisk::call(__VA_ARGS__)

  // clang-format off
  int openat(int d, const char* p, int f, mode_t m = 0) override { TRAXELON_CUT(openat, d, p, f, m); }
  ssize_t read(int fd, void* b, size_t n) override { TRAXELON_CUT(read, fd, b, n); }
  ssize_t write(int fd, const void* b, size_t n) override { TRAXELON_CUT(write, fd, b, n); }
  int fsync(int fd) override { TRAXELON_CUT(fsync, fd); }
  int close(int fd) override { TRAXELON_CUT(close, fd); }
  int fstat(int fd, struct stat* st) override { TRAXELON_CUT(fstat, fd, st); }
  int fstatat(int d, const char* p, struct stat* st, int f) override { TRAXELON_CUT(fstatat, d, p, st, f); }
  int fchmod(int fd, mode_t m) override { TRAXELON_CUT(fchmod, fd, m); }
  int renameat(int d, const char* a, int e, const char* b) override { TRAXELON_CUT(renameat, d, a, e, b); }
  int linkat(int d, const char* a, int e, const char* b) override { TRAXELON_CUT(linkat, d, a, e, b); }
  int unlinkat(int d, const char* p, int f) override { TRAXELON_CUT(unlinkat, d, p, f); }
  int mkdirat(int d, const char* p, mode_t m) override { TRAXELON_CUT(mkdirat, d, p, m); }
  int ftruncate(int fd, off_t n) override { TRAXELON_CUT(ftruncate, fd, n); }
  int flock(int fd, int op) override { TRAXELON_CUT(flock, fd, op); }
  // clang-format on
  int fchown(int fd, uid_t u, gid_t g) override {
    if (dead()) return fail();
    if (refuse_giving_away && u != static_cast<uid_t>(-1) && u != geteuid()) {
      errno = EPERM;
      return -1;
    }
    return MemoryDisk::fchown(fd, u, g);
  }
  std::string readlinkat(int d, const char* p) override {
    if (dead()) return fail(), std::string();
    return MemoryDisk::readlinkat(d, p);
  }
  std::vector<std::string> list(int d) override {
    if (dead()) return fail(), std::vector<std::string>();
    return MemoryDisk::list(d);
  }
  std::string resolve(const char* p) override {
    if (dead()) return fail(), std::string();
    return MemoryDisk::resolve(p);
  }
#undef TRAXELON_CUT

 private:
  bool dead() {
    ++calls_;
    if (left_ == -2) return false;  // revived
    if (left_ <= 0) {
      left_ = -1;
      return true;
    }
    --left_;
    return false;
  }
  static int fail() {
    errno = EIO;
    return -1;
  }
  long left_ = -2;
  long calls_ = 0;
};

struct Drawing {
  std::string text, data;
  bool operator==(const Drawing&) const = default;
};

Drawing drawing_of(const Page& page) {
  return {picture_bytes(page), anchor_bytes(page)};
}

// What the next editor finds once the one that was cut off is gone: the pair as Load reads it.
Drawing next_load(CutDisk& disk) {
  disk.revive();
  Session after;
  UseDisk use(disk);
  after.click(kLoadZone, 0).run();
  return drawing_of(after.page());
}

// The drawing saved: a resistor at (10, 5) and a label. (The editor reads the old pair first, as
// it opens it at the start; a cut there leaves the Save nothing it can do.)
Session& draw_new(Session& s) {
  return s.click(3, 0).click(10, 5).click(5, 3).keys("new");
}

struct Scenario {
  const char* name;
  void (*arrange)(CutDisk& disk);  // the directory before the Save: /work, the current one
  bool old_pair;                   // there is an old pair to load
  // After the old pair was loaded and before the Save, another user plants files in the
  // directory, now sticky and writable by all as /tmp is; they must stay as they are.
  void (*plant)(CutDisk& disk) = nullptr;
};

constexpr uid_t kOtherUser = 4321;

// As another user: `/work` is shared, and what `plant` makes there is that user's.
template <typename Plant>
void as_other_user(CutDisk& disk, Plant plant) {
  disk.chmod("/work", 01777);
  disk.set_user(kOtherUser, kOtherUser);
  plant();
  disk.set_user(geteuid(), getegid());
}

void old_pair(CutDisk& disk) {
  Session s;
  s.click(20, 7).keys("old").click(kSaveZone, 0);
  {
    UseDisk use(disk);
    s.run();
  }
}

const Scenario kScenarios[] = {
    {"NoOldPair", [](CutDisk&) {}, false},
    {"OldPairReplaced",
     [](CutDisk& disk) {
       disk.put("traxelon.txt~", "an earlier backup");
       disk.put("traxelon.dat~", "its anchors");
       old_pair(disk);
     },
     true},
    {"OldPictureHardLinkedWrittenInPlace",
     [](CutDisk& disk) {
       old_pair(disk);
       disk.link("traxelon.txt", "/elsewhere.txt");
     },
     true},
    {"OwnerCannotBeKeptWrittenInPlace",
     [](CutDisk& disk) {
       old_pair(disk);
       for (const char* name : {"traxelon.txt", "traxelon.dat"}) {
         const int fd = disk.open(name, O_RDONLY);
         disk.fchown(fd, 1234, 100);
         disk.close(fd);
       }
       disk.refuse_giving_away = true;
     },
     true},
    {"OnlyThePictureBefore",
     [](CutDisk& disk) {
       old_pair(disk);
       disk.unlink("traxelon.dat");
     },
     true},
    // Names of the journal another user holds: they neither block the Save nor turn off its
    // journal or backup, and what they say is never done.
    {"AnotherUsersEmptyJournal", old_pair, true,
     [](CutDisk& disk) { as_other_user(disk, [&] { disk.put(".traxelon.journal", ""); }); }},
    {"AnotherUsersCommittedJournal", old_pair, true,
     [](CutDisk& disk) {
       as_other_user(disk, [&] {
         disk.put(".traxelon.txt.abcdef", "planted picture");
         disk.put(".traxelon.dat.ghijkl", "planted anchors");
         disk.put(".traxelon.journal",
                  "traxelon journal\nnew text rename here abcdef\nnew data rename here ghijkl\n"
                  "commit\n");
       });
     }},
    {"ADirectoryAsTheJournal", old_pair, true,
     [](CutDisk& disk) { as_other_user(disk, [&] { disk.make_dir(".traxelon.journal"); }); }},
    {"AFifoAsTheJournal", old_pair, true,
     [](CutDisk& disk) { as_other_user(disk, [&] { disk.make_fifo(".traxelon.journal"); }); }},
};

// What another user planted: each name, and the bytes of those that are files.
std::map<std::string, std::optional<std::string>> planted_files(const CutDisk& disk) {
  std::map<std::string, std::optional<std::string>> files;
  for (const std::string& name : disk.names())
    if (name.rfind(".traxelon.", 0) == 0) files[name] = disk.get(name);
  return files;
}

void PrintTo(const Scenario& sc, std::ostream* os) {
  *os << sc.name;
}

class SaveCutOff : public ::testing::TestWithParam<Scenario> {};

TEST_P(SaveCutOff, AfterEveryCallTheNextLoadSeesOneWholePairAndCleansUp) {
  const Scenario& sc = GetParam();
  const std::set<std::string> allowed = {"traxelon.txt", "traxelon.dat", "traxelon.txt~",
                                         "traxelon.dat~"};
  long cuts = 0;
  for (long calls = 0;; ++calls) {
    SCOPED_TRACE("cut after " + std::to_string(calls) + " calls");
    CutDisk disk;
    disk.make_dir("/work");
    disk.set_cwd("/work");
    sc.arrange(disk);
    const auto backup_before = std::make_pair(disk.get("traxelon.txt~"), disk.get("traxelon.dat~"));

    Drawing old_drawing, new_drawing;
    {
      UseDisk use(disk);
      Session before;
      before.click(kLoadZone, 0).run();
      old_drawing = drawing_of(before.page());
    }
    std::map<std::string, std::optional<std::string>> planted;
    if (sc.plant) {
      sc.plant(disk);
      planted = planted_files(disk);
    }
    {
      UseDisk use(disk);

      disk.cut_after(calls);
      Session saving;
      draw_new(saving).click(kSaveZone, 0).run();
      new_drawing = drawing_of(saving.page());
      ASSERT_EQ(saving.status(), 1);
    }
    const bool cut = disk.was_cut();
    const Drawing loaded = next_load(disk);
    ASSERT_TRUE(loaded == old_drawing || loaded == new_drawing);
    if (!cut) {
      ASSERT_EQ(loaded, new_drawing);  // the Save went through
    }
    for (const std::string& name : disk.names())
      ASSERT_TRUE(allowed.count(name) || planted.count(name)) << name;
    ASSERT_EQ(planted_files(disk), planted);
    ASSERT_EQ(disk.names("/").size(),
              sc.name == std::string("OldPictureHardLinkedWrittenInPlace") ? 2u : 1u);
    // The backup is the earlier one, or the old pair: never a mix.
    const auto backup = std::make_pair(disk.get("traxelon.txt~"), disk.get("traxelon.dat~"));
    if (!sc.old_pair) {
      ASSERT_EQ(backup, backup_before);
    } else if (backup != backup_before) {
      Session old_again;
      old_again.click(kLoadZone, 0);
      CutDisk copy;
      copy.make_dir("/work");
      copy.set_cwd("/work");
      if (backup.first) copy.put("traxelon.txt", *backup.first);
      if (backup.second) copy.put("traxelon.dat", *backup.second);
      {
        UseDisk use(copy);
        old_again.run();
      }
      ASSERT_EQ(drawing_of(old_again.page()), old_drawing);
    }
    if (!cut) break;
    ++cuts;
  }
  EXPECT_GT(cuts, 20);  // a Save makes that many calls at least
}

INSTANTIATE_TEST_SUITE_P(Save, SaveCutOff, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// A later save of a session keeps no backup: cut off after any call, it leaves the pair of the
// session's first save or its own, and the backup is the pair the session found.
TEST(SaveCutOff, ALaterSaveOfTheSessionNeverTouchesTheBackup) {
  auto arrange = [](CutDisk& disk) {
    disk.make_dir("/work");
    disk.set_cwd("/work");
    old_pair(disk);
  };
  auto first_part = [](Session& s) -> Session& { return draw_new(s).key(testing::kCtrlS); };
  Drawing first;           // what the first save writes
  long before_second = 0;  // the calls made up to the second save
  {
    CutDisk disk;
    arrange(disk);
    const long at_start = disk.calls();
    UseDisk use(disk);
    Session s;
    first_part(s).run();
    first = drawing_of(s.page());
    before_second = disk.calls() - at_start;
  }
  long cuts = 0;
  for (long calls = 0;; ++calls) {
    SCOPED_TRACE("cut after " + std::to_string(calls) + " calls of the second save");
    CutDisk disk;
    arrange(disk);
    const auto found = std::make_pair(disk.get("traxelon.txt"), disk.get("traxelon.dat"));
    Drawing second;
    {
      UseDisk use(disk);
      disk.cut_after(before_second + calls);
      Session saving;
      first_part(saving).keys("er").click(kSaveZone, 0).run();
      second = drawing_of(saving.page());
    }
    const bool cut = disk.was_cut();
    const Drawing loaded = next_load(disk);
    ASSERT_TRUE(loaded == first || loaded == second);
    ASSERT_EQ(std::make_pair(disk.get("traxelon.txt~"), disk.get("traxelon.dat~")), found);
    if (!cut) {
      ASSERT_EQ(loaded, second);
      break;
    }
    ++cuts;
  }
  EXPECT_GT(cuts, 10);
}

// A directory with a Save cut off after the new picture was put in place, the old anchors still
// there, and its journal.
struct HalfSaved {
  std::unique_ptr<CutDisk> disk;
  Drawing old_drawing, new_drawing;
};

HalfSaved cut_between_the_renames() {
  for (long calls = 0;; ++calls) {
    HalfSaved h{std::make_unique<CutDisk>(), {}, {}};
    CutDisk& disk = *h.disk;
    disk.make_dir("/work");
    disk.set_cwd("/work");
    old_pair(disk);
    const std::string old_text = *disk.get("traxelon.txt");
    UseDisk use(disk);
    Session before;
    before.click(kLoadZone, 0).run();
    h.old_drawing = drawing_of(before.page());
    disk.cut_after(calls);
    Session saving;
    draw_new(saving).click(kSaveZone, 0).run();
    h.new_drawing = drawing_of(saving.page());
    disk.revive();
    if (disk.get("traxelon.txt") != old_text) return h;
  }
}

// The journals in /work: a Save names its own afresh.
int journals(const MemoryDisk& disk) {
  int count = 0;
  for (const std::string& name : disk.names("/work"))
    if (name.rfind(".traxelon.journal", 0) == 0) ++count;
  return count;
}

TEST(InterruptedSave, WhereItCannotBeFinishedItsNewPairIsRead) {
  HalfSaved h = cut_between_the_renames();
  ASSERT_EQ(*h.disk->get("traxelon.txt"), h.new_drawing.text);
  ASSERT_EQ(*h.disk->get("traxelon.dat"), h.old_drawing.data);
  h.disk->chmod("/work", 0555);  // no one may finish it here
  {
    UseDisk use(*h.disk);
    Page page;
    init_page(page);
    EXPECT_TRUE(read_pair(page, "/work").text);  // as the command-line tools read it
    EXPECT_EQ(drawing_of(page), h.new_drawing);
    EXPECT_EQ(journals(*h.disk), 1);

    // Save cannot go on over it either, and says why.
    Session s;
    s.click(kSaveZone, 0).run();
    EXPECT_EQ(s.err(), "Cannot open text file.\n");
  }
  h.disk->chmod("/work", 0755);
  UseDisk use(*h.disk);
  Session s;
  s.click(kLoadZone, 0).run();
  EXPECT_EQ(drawing_of(s.page()), h.new_drawing);
  EXPECT_EQ(journals(*h.disk), 0);
}

// Written since by another program (or by another user, who could not finish this user's
// Save): the interrupted Save is older than the pair, and nothing of it is put in place.
TEST(InterruptedSave, APairWrittenSinceIsNotOverwrittenByIt) {
  HalfSaved h = cut_between_the_renames();
  const std::string since(4000, '\x01');
  ASSERT_TRUE(h.disk->put("/work/traxelon.dat", since));
  UseDisk use(*h.disk);
  Session s;
  s.click(kLoadZone, 0).click(testing::kQuitZone, 0).run();
  EXPECT_EQ(*h.disk->get("/work/traxelon.dat"), since);
  EXPECT_EQ(anchor_bytes(s.page()), since);
  EXPECT_EQ(journals(*h.disk), 0);
  for (const std::string& name : h.disk->names("/work"))
    EXPECT_EQ(name.rfind(".traxelon.", 0), std::string::npos) << name;
  EXPECT_NE(s.err().find("the pair has been written since"), std::string::npos) << s.err();
}

TEST(InterruptedSave, AJournalCanTouchNoOtherFileThanASaveWould) {
  MemoryDisk disk;
  disk.make_dir("/work");
  disk.set_cwd("/work");
  const std::vector<std::pair<std::string, std::string>> files = {
      {"traxelon.txt", "picture"},      {"traxelon.dat", "anchors"},   {"traxelon.txt~", "backup"},
      {"traxelon.dat~", "its anchors"}, {".traxelon.txt.abcdef", "x"}, {"other", "y"}};
  for (const auto& [name, bytes] : files) disk.put(name, bytes);
  // Names that are no suffix, roles that do not exist, a kept file that is not there.
  disk.put(".traxelon.journal",
           "traxelon journal\n"
           "new text rename beside ../../other\n"
           "new picture copy here abcdef\n"
           "new data rename beside abc\n"
           "old data zzzzzz\n"
           "commit\n");
  UseDisk use(disk);
  Session s;
  s.click(kLoadZone, 0).run();
  EXPECT_FALSE(disk.get(".traxelon.journal"));
  for (const auto& [name, bytes] : files) EXPECT_EQ(disk.get(name), bytes) << name;
}

// Only the user who wrote a journal finishes it: another user's is left to its owner, whatever it
// names, and what the pair's own names hold is read.
TEST(InterruptedSave, AnotherUsersJournalIsLeftAloneAndNeverRead) {
  MemoryDisk disk;
  disk.make_dir("/work");
  disk.make_dir("/mine");
  disk.set_cwd("/work");
  disk.put("/mine/startup", "precious");
  disk.symlink("/mine/startup", "traxelon.txt");
  Page planted;
  init_page(planted);
  planted.map[0][1] = 'X';
  disk.put(".traxelon.txt.abcdef", picture_bytes(planted));
  disk.put(".traxelon.journal", "traxelon journal\nnew text copy here abcdef\ncommit\n");
  const int fd = disk.open(".traxelon.journal", O_RDONLY);
  disk.fchown(fd, geteuid() + 1, 100);
  disk.close(fd);
  UseDisk use(disk);
  Session s;
  s.click(kLoadZone, 0).click(testing::kQuitZone, 0).run();
  EXPECT_EQ(disk.get("/mine/startup"), "precious");
  EXPECT_TRUE(disk.get(".traxelon.journal"));
  EXPECT_TRUE(disk.get(".traxelon.txt.abcdef"));
  EXPECT_EQ(s.page().map[0][1], 'p');  // "precious", where the link leads
  EXPECT_EQ(s.err(),
            "traxelon: /work/.traxelon.journal: a journal of an unfinished Save left "
            "alone: another user's\n");
}

// While the pair is put in place, a signal that would end the editor waits for the end of the
// hold; a fault of the program's own (here an illegal instruction) does not, for the kernel
// would kill a process that faults with the signal held, and the recovery copy is made by the
// fault's handler.
TEST(HeldSignals, HoldEndingsButNeverAFault) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto exit_with_signal_number = [](int sig) { _exit(sig); };
  EXPECT_EXIT(
      {
        signal(SIGTERM, +exit_with_signal_number);
        {
          HeldSignals hold;
          raise(SIGTERM);
          write(STDERR_FILENO, "held", 4);
        }
        _exit(0);
      },
      ::testing::ExitedWithCode(SIGTERM), "held");
  EXPECT_EXIT(
      {
        signal(SIGILL, +exit_with_signal_number);
        HeldSignals hold;
        __builtin_trap();
      },
      ::testing::ExitedWithCode(SIGILL), "");
}

}  // namespace
}  // namespace traxelon
