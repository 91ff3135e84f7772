// Save and Load of the schematic file pair, through the real loop, in a scratch directory.
#include "files/schematic.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "files/disk.h"
#include "files/recovery.h"
#include "files_util.h"
#include "harness.h"
#include "menu_bar.h"
#include "scratch_dir.h"

namespace traxelon {
namespace {

namespace fs = std::filesystem;
using testing::kCtrlS;
using testing::kLoadZone;
using testing::kResistor;
using testing::kSaveZone;
using testing::picture_line;
using testing::read_bytes;
using testing::Session;
using testing::text_file;
using testing::write_bytes;

constexpr const char* kText = "traxelon.txt";
constexpr const char* kData = "traxelon.dat";

using Anchors = std::array<int16_t, kPositions>;

Anchors fresh_anchors() {
  Page page;
  init_page(page);
  return page.occupied;
}

std::string data_file(const Anchors& anchors) {
  std::string bytes;
  for (int16_t entry : anchors) {
    bytes += static_cast<char>(entry & 0xFF);
    bytes += static_cast<char>(static_cast<uint16_t>(entry) >> 8);
  }
  return bytes;
}

// Columns 0..74 of picture row `r`, the part the text file holds.
std::string stored_row(const Session& s, int r) {
  return s.map_row(r).substr(0, 75);
}

void expect_every_cell_a_character(const Session& s) {
  for (const auto& column : s.page().map)
    for (int16_t v : column) ASSERT_TRUE(v >= 0 && v <= 255) << v;
}

// What a directory holds: for each name its kind and mode, and a file's bytes or a link's target.
std::map<std::string, std::string> snapshot(const fs::path& dir = ".") {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::directory_iterator(dir)) {
    struct stat st {};
    lstat(entry.path().c_str(), &st);
    std::string what = std::to_string(st.st_mode) + ":";
    if (S_ISREG(st.st_mode)) what += read_bytes(entry.path());
    if (S_ISLNK(st.st_mode)) what += fs::read_symlink(entry.path()).string();
    entries[entry.path().filename().string()] = what;
  }
  return entries;
}

// A Disk that refuses chosen kinds of call on the files whose path holds a given name (the file
// itself, or the new file written beside it; "*" for every file).
class FaultyDisk : public Disk {
 public:
  enum class Call {
    kCreate,
    kOpenToWrite,
    kOpenToRead,
    kWrite,
    kFsync,
    kClose,
    kRename,
    kLink,      // a file system without hard links
    kGiveAway,  // fchown to another owner, refused as it is for everyone but root
  };

  void fail(Call call, std::string file = "*") { faults_.push_back({call, std::move(file)}); }
  bool armed() const { return !faults_.empty(); }
  int hits = 0;  // how often a fault struck

  int openat(int dir, const char* path, int flags, mode_t mode) override {
    const bool writing = (flags & O_ACCMODE) != O_RDONLY;
    if ((strikes(Call::kCreate, path) && (flags & O_CREAT)) ||
        (strikes(Call::kOpenToWrite, path) && writing && !(flags & O_CREAT)) ||
        (strikes(Call::kOpenToRead, path) && !writing))
      return refuse(EACCES);
    const int fd = Disk::openat(dir, path, flags, mode);
    if (fd >= 0 && (flags & O_CREAT) &&
        (strikes(Call::kWrite, path) || strikes(Call::kFsync, path) || strikes(Call::kClose, path)))
      fd_ = fd;
    return fd;
  }
  // The first write stores half of what it is given; the next finds the disk full.
  ssize_t write(int fd, const void* buf, size_t count) override {
    if (!has(Call::kWrite) || fd != fd_) return Disk::write(fd, buf, count);
    if (hits++ == 0) return Disk::write(fd, buf, count / 2);
    errno = ENOSPC;
    return -1;
  }
  int fsync(int fd) override {
    if (!has(Call::kFsync) || fd != fd_) return Disk::fsync(fd);
    fd_ = -1;
    return refuse(EIO);
  }
  int close(int fd) override {
    const int result = Disk::close(fd);  // a failing close still lets the descriptor go
    if (!has(Call::kClose) || fd != fd_) return result;
    fd_ = -1;
    return refuse(EIO);
  }
  int renameat(int from_dir, const char* from, int to_dir, const char* to) override {
    if (strikes(Call::kRename, from)) return refuse(EIO);
    return Disk::renameat(from_dir, from, to_dir, to);
  }
  int linkat(int from_dir, const char* from, int to_dir, const char* to) override {
    if (strikes(Call::kLink, to)) return refuse(EPERM);
    return Disk::linkat(from_dir, from, to_dir, to);
  }
  int fchown(int fd, uid_t owner, gid_t group) override {
    if (has(Call::kGiveAway) && owner != static_cast<uid_t>(-1) && owner != geteuid())
      return refuse(EPERM);
    return Disk::fchown(fd, owner, group);
  }

 private:
  struct Fault {
    Call call;
    std::string file;
  };
  bool has(Call call) const {
    for (const Fault& f : faults_)
      if (f.call == call) return true;
    return false;
  }
  bool strikes(Call call, const char* path) const {
    for (const Fault& f : faults_)
      if (f.call == call &&
          (f.file == "*" ||
           (!f.file.empty() && std::string_view(path).find(f.file) != std::string_view::npos)))
        return true;
    return false;
  }
  int refuse(int error) {
    ++hits;
    errno = error;
    return -1;
  }
  std::vector<Fault> faults_;
  int fd_ = -1;
};

// Each test works in a fresh directory of its own, as the editor works in the current one.
class SchematicFiles : public ::testing::Test {
 protected:
  void SetUp() override { scratch_.enter(); }

  // Whether permission bits stop this process from writing (they do not for root).
  static bool permission_bits_bind() {
    write_bytes("probe", "x");
    chmod("probe", 0444);
    const int fd = ::open("probe", O_WRONLY);
    if (fd >= 0) ::close(fd);
    unlink("probe");
    return fd < 0;
  }

  testing::ScratchDir scratch_;
};

// A short drawing session ending in Save: the resistor taken from the menu bar and placed at
// (10, 5), a wire from (24, 5) to (30, 5) and one from (70, 10) across column 75 to (79, 10).
Session& walk_through_and_save(Session& s) {
  s.click(3, 0).click(10, 5);
  s.press(24, 5).drag_to(30, 5).release();
  s.press(70, 10).drag_to(79, 10).release();
  return s.click(kSaveZone, 0).run();
}

TEST_F(SchematicFiles, SaveAfterTheWalkThroughWritesBothFilesByteExact) {
  Session s;
  walk_through_and_save(s);
  EXPECT_EQ(s.status(), 1);
  EXPECT_EQ(s.out(), "");
  // The wire runs on into columns 75..78, which the text file does not keep.
  EXPECT_EQ(s.err(),
            "traxelon: columns 75-79 of row 10 were not saved (traxelon.txt keeps columns 0-74)\n");
  ASSERT_EQ(s.map_row(10).substr(70, 11), "---------  ");  // drawn up to column 78

  const std::string text = read_bytes(kText);
  EXPECT_EQ(text.size(), 1848u);
  EXPECT_EQ(text, text_file({{5, std::string(11, ' ') + kResistor + "------"},
                             {10, std::string(70, ' ') + "-----"}}));
  Anchors anchors = fresh_anchors();
  anchors[410] = 0;
  EXPECT_EQ(read_bytes(kData), data_file(anchors));
  for (uint16_t cell : s.display().cells) ASSERT_EQ(cell, 0x1F20);  // ended through quit
}

// Cells of columns 75..79 show on the screen, but the text file does not keep them: one line on
// standard error says which rows lost something there. Without such cells there is none.
TEST_F(SchematicFiles, SaveSaysWhichRowsLostCellsOfColumns75To79) {
  Session more;
  more.click(77, 3).keys("R1").click(79, 20).keys("x").click(3, 0).click(70, 22);
  more.click(kSaveZone, 0).run();
  EXPECT_EQ(more.status(), 1);
  EXPECT_EQ(more.err(),
            "traxelon: columns 75-79 of rows 3, 20, 22 were not saved (traxelon.txt keeps columns "
            "0-74)\n");
  Session inside;
  inside.click(74, 3).keys("x").click(kSaveZone, 0).run();
  EXPECT_EQ(inside.status(), 1);
  EXPECT_EQ(inside.err(), "");
}

TEST_F(SchematicFiles, SaveThenLoadInANewRunRestoresTheDrawingAndItsComponentsMoveAgain) {
  Session saved;
  walk_through_and_save(saved);
  ASSERT_EQ(saved.status(), 1);

  Session loaded;
  loaded.click(kLoadZone, 0).run();
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(stored_row(loaded, row), stored_row(saved, row));
  EXPECT_EQ(loaded.map_row(10).substr(75), std::string(6, ' '));  // columns 75..80 not stored
  EXPECT_EQ(loaded.page().occupied, saved.page().occupied);

  Session moved;
  moved.click(kLoadZone, 0).click(10, 5).click(30, 8).run();
  EXPECT_EQ(moved.map_row(5).substr(10, 20), std::string(14, ' ') + "------");
  EXPECT_EQ(moved.map_row(8).substr(30, 14), " " + kResistor);
  EXPECT_EQ(moved.page().occupied[410], kNoAnchor);
  EXPECT_EQ(moved.page().occupied[670], 0);
}

// What the directory holds is what the editor opens: it starts as if Load had been clicked
// right after start-up, with the text position and the cursor where a start puts them and
// nothing to undo, so that a Save or a Quit at once leaves the pair as it was.
TEST_F(SchematicFiles, AStartBesideAPairShowsTheSavedDrawing) {
  const std::string text = text_file({{3, "  R1 100k"}, {5, std::string(11, ' ') + kResistor}});
  Anchors anchors = fresh_anchors();
  anchors[410] = 0;
  write_bytes(kText, text);
  write_bytes(kData, data_file(anchors));
  Page expected;
  init_page(expected);
  ASSERT_TRUE(read_pair(expected).text);

  Session s;
  s.run();
  EXPECT_TRUE(s.page().map == expected.map);
  EXPECT_EQ(s.page().occupied, anchors);
  EXPECT_EQ(s.page().x, 40);
  EXPECT_EQ(s.page().y, 12);
  EXPECT_EQ(s.cursor(), std::make_pair(41, 13));
  ASSERT_EQ(s.frames().size(), 1u);  // the first screen shown is the drawing
  const Display& first = s.frames()[0];
  for (int col = 0; col < 13; ++col)
    EXPECT_EQ(first.at(11 + col, 5), 0x1E00 | static_cast<uint8_t>(kResistor[col]));
  EXPECT_EQ(first.at(2, 3), 0x1E00 | 'R');

  Session undone;  // the start is no step: Ctrl+Z finds nothing to undo
  undone.key(testing::kCtrlZ).run();
  EXPECT_TRUE(undone.page().map == expected.map);

  Session moved;  // and the loaded resistor can be taken up at once
  moved.click(10, 5).click(30, 8).run();
  EXPECT_EQ(moved.map_row(8).substr(30, 14), " " + kResistor);

  for (int zone : {testing::kQuitZone, kSaveZone}) {
    Session ended;
    ended.click(zone, 0).run();
    EXPECT_EQ(ended.status(), 1);
    EXPECT_EQ(read_bytes(kText), text);
    EXPECT_EQ(read_bytes(kData), data_file(anchors));
  }
}

// Without the data file the picture comes all the same, with only the menu bar's anchors; with
// no text file the start is the blank page.
TEST_F(SchematicFiles, AStartBesideAPictureAloneShowsItAndBesideNothingIsBlank) {
  Session blank;
  blank.run();
  EXPECT_EQ(blank.map_row(5), std::string(81, ' '));
  write_bytes(kText, text_file({{5, "just text"}}));
  Session s;
  s.run();
  EXPECT_EQ(stored_row(s, 5), picture_line("just text"));
  EXPECT_EQ(s.page().occupied, fresh_anchors());
}

TEST_F(SchematicFiles, LoadLeavesColumns75To80AndAHeldComponentAlone) {
  write_bytes(kText, text_file({{10, std::string(75, 'L')}}));
  Session s;
  s.press(70, 10).drag_to(79, 10).release();
  s.click(3, 0).click(kLoadZone, 0).click(10, 5).run();
  EXPECT_EQ(s.map_row(10), std::string(75, 'L') + "----  ");
  EXPECT_EQ(s.map_row(5).substr(10, 14), " " + kResistor);  // still held, placed after Load
  EXPECT_EQ(s.page().occupied[410], 0);
  EXPECT_EQ(s.page().pick, 0);
}

TEST_F(SchematicFiles, LoadThenSaveWritesThePairBackByteForByte) {
  std::string high, low;
  for (int ch = 128; ch < 203; ++ch) high += static_cast<char>(ch);
  for (int ch : {0, 1, 9, 11, 12, 14, 25, 27, 255}) low += static_cast<char>(ch);
  const std::string text =
      text_file({{1, "R1 " + kResistor}, {7, std::string(75, 'x')}, {12, high}, {24, low}});
  // Entries that name no record (31, -1, 0x1234) are loaded and written back as they were.
  Anchors anchors = fresh_anchors();
  anchors[3] = kNoAnchor;
  anchors[80] = 30;
  anchors[100] = 31;
  anchors[101] = -1;
  anchors[102] = 0x1234;
  anchors[410] = 0;
  anchors[1999] = 15;
  write_bytes(kText, text);
  write_bytes(kData, data_file(anchors));

  Session s;
  s.click(kLoadZone, 0).click(kSaveZone, 0).run();
  EXPECT_EQ(s.status(), 1);
  EXPECT_EQ(stored_row(s, 12), high);
  EXPECT_EQ(s.page().map[0][24], 0);
  EXPECT_EQ(s.page().map[8][24], 255);
  EXPECT_EQ(s.page().occupied, anchors);
  EXPECT_EQ(read_bytes(kText), text);
  EXPECT_EQ(read_bytes(kData), data_file(anchors));
}

// Every variant holds the same picture for the reader.
TEST_F(SchematicFiles, TheReaderDropsEvery13AndTakes75CharactersAndOneMorePerLine) {
  const std::map<int, std::string> rows = {
      {1, "first"}, {2, std::string(75, '#')}, {13, "   T1  >"}, {24, "last"}};
  const std::string crlf = text_file(rows);
  std::string sprinkled;  // 13s inside lines and doubled at their ends
  for (char ch : crlf) {
    if (ch == 'T' || ch == '\r') sprinkled += "\r\r";
    if (ch != '\r') sprinkled += ch;
  }
  std::string without_last_end = crlf.substr(0, crlf.size() - 2);
  const struct {
    const char* name;
    std::string bytes;
  } variants[] = {
      {"CR LF", crlf},
      {"lone LF", text_file(rows, "\n")},
      {"13s anywhere", sprinkled},
      {"any character as line end", text_file(rows, "Z")},
      {"no line end after the last line", without_last_end},
      {"more after line 24", crlf + "more lines\r\nare never read\r\n"},
  };
  for (const auto& v : variants) {
    SCOPED_TRACE(v.name);
    write_bytes(kText, v.bytes);
    Session s;
    s.click(kLoadZone, 0).run();
    for (int row = 1; row <= 24; ++row) {
      auto it = rows.find(row);
      ASSERT_EQ(stored_row(s, row), picture_line(it == rows.end() ? "" : it->second)) << row;
    }
    // Shown at once, and still without a data file: the old anchors stay.
    EXPECT_EQ(s.display().at(2, 2), 0x1E00 | '#');
    EXPECT_EQ(s.display().at(3, 13), 0x1E00 | 'T');
    EXPECT_EQ(s.page().occupied, fresh_anchors());
    EXPECT_EQ(s.page().x, kLoadZone);
    EXPECT_EQ(s.page().y, 0);
  }
}

TEST_F(SchematicFiles, CellsLeftWithoutACharacterBecomeBlanks) {
  const std::string full = text_file({{1, std::string(75, 'a')},
                                      {2, std::string(75, 'b')},
                                      {3, std::string(75, 'c')},
                                      {4, std::string(75, 'd')}});
  const size_t row3_col10 = 2 * 77 + 10;
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"file ends in row 3", full.substr(0, row3_col10)},
      {"byte 26 in row 3", full.substr(0, row3_col10) + '\x1a' + full.substr(row3_col10)},
      {"byte 26 after a 13", full.substr(0, row3_col10) + "\r\x1a\r\n" + full.substr(row3_col10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_bytes(kText, c.bytes);
    Session s;
    s.click(kLoadZone, 0).run();
    expect_every_cell_a_character(s);
    EXPECT_EQ(stored_row(s, 1), std::string(75, 'a'));
    EXPECT_EQ(stored_row(s, 2), std::string(75, 'b'));
    EXPECT_EQ(stored_row(s, 3), picture_line(std::string(10, 'c')));
    for (int row = 4; row <= 24; ++row) ASSERT_EQ(stored_row(s, row), picture_line("")) << row;
  }
}

TEST_F(SchematicFiles, ShortLinesLoadOutOfStepWithTheLineFeedsStoredAsCode10) {
  write_bytes(kText, "ab\r\ncd\n" + text_file({{1, std::string(75, 'e')}}));
  Session s;
  s.click(kLoadZone, 0).run();
  // Row 1 takes "ab", 10, "cd", 10 and 69 'e'; its 76th character, an 'e', is dropped; row 2
  // takes the last 5 'e' and the line end.
  EXPECT_EQ(stored_row(s, 1), std::string("ab\ncd\n") + std::string(69, 'e'));
  EXPECT_EQ(stored_row(s, 2).substr(0, 7), "eeeee\n ");
}

TEST_F(SchematicFiles, ACellHolding10SurvivesSaveAndLoad) {
  const std::string row1 = "ab\n" + std::string(72, 'x');
  write_bytes(kText, "ab\n" + std::string(72, 'x') + "\r\n" + text_file({}).substr(77));
  Session saved;
  saved.click(kLoadZone, 0).click(kSaveZone, 0).run();
  ASSERT_EQ(stored_row(saved, 1), row1);
  const std::string text = read_bytes(kText);
  EXPECT_EQ(text.size(), 1849u);
  EXPECT_EQ(text.substr(0, 78), "ab\r\n" + std::string(72, 'x') + "\r\n");

  Session loaded;
  loaded.click(kLoadZone, 0).run();
  EXPECT_EQ(stored_row(loaded, 1), row1);
  EXPECT_EQ(stored_row(loaded, 2), picture_line(""));
}

TEST_F(SchematicFiles, ADataFileReplacesOnlyTheBytesItHas) {
  write_bytes(kText, text_file({}));
  for (size_t size : {0u, 1u, 3u, 161u, 3999u, 4000u, 4100u}) {
    SCOPED_TRACE(size);
    std::string data;
    for (size_t i = 0; i < size; ++i) data += static_cast<char>(0x80 | (i % 101));
    write_bytes(kData, data);
    Session s;
    s.click(kLoadZone, 0).run();
    const Anchors old = fresh_anchors();
    for (size_t pos = 0; pos < kPositions; ++pos) {
      const size_t lo = 2 * pos, hi = lo + 1;
      const auto old_bits = static_cast<uint16_t>(old[pos]);
      const uint16_t want =
          hi < size   ? static_cast<uint16_t>(uint8_t(data[lo]) | uint8_t(data[hi]) << 8)
          : lo < size ? static_cast<uint16_t>((old_bits & 0xFF00) | uint8_t(data[lo]))
                      : old_bits;
      ASSERT_EQ(static_cast<uint16_t>(s.page().occupied[pos]), want) << pos;
    }
  }
}

TEST_F(SchematicFiles, LoadChangesNothingWhenTheTextFileCannotBeRead) {
  Anchors anchors = fresh_anchors();
  anchors[410] = 0;
  const struct {
    const char* name;
    void (*arrange)(FaultyDisk&, bool bind);
  } cases[] = {
      {"no text file", [](FaultyDisk&, bool) {}},
      {"a directory", [](FaultyDisk&, bool) { fs::create_directory(kText); }},
      {"no permission",
       [](FaultyDisk& disk, bool bind) {
         write_bytes(kText, text_file({{5, "never shown"}}));
         chmod(kText, 0);
         if (!bind) disk.fail(FaultyDisk::Call::kOpenToRead, kText);  // root reads it anyway
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(kText);
    write_bytes(kData, data_file(anchors));
    FaultyDisk disk;
    c.arrange(disk, permission_bits_bind());
    UseDisk use(disk);
    Session s;
    s.click(kLoadZone, 0).run();
    EXPECT_FALSE(s.ended());
    for (const auto& column : s.page().map)
      for (int16_t v : column) ASSERT_EQ(v, 32);
    EXPECT_EQ(s.page().occupied, fresh_anchors());
    EXPECT_EQ(s.cursor(), std::make_pair(kLoadZone + 1, 1));
  }
}

TEST_F(SchematicFiles, SaveReplacesTheOldPairAndLeavesNothingElseButItsBackup) {
  write_bytes(kText, text_file({{3, "old picture"}}));
  write_bytes(kData, std::string(4000, '\x07'));
  Session s;
  s.click(5, 6).keys("new").key(testing::kCtrlU).click(kSaveZone, 0).run();
  EXPECT_EQ(s.status(), 1);
  EXPECT_EQ(read_bytes(kText), text_file({{2, "old picture"}, {5, "     new"}}));
  Anchors shifted;  // every anchor below the menu bar moved up a row, the last row's now 255
  shifted.fill(0x0707);
  for (int p = kPositions - 80; p < kPositions; ++p) shifted[p] = kNoAnchor;
  EXPECT_EQ(read_bytes(kData), data_file(shifted));
  EXPECT_EQ(read_bytes("traxelon.txt~"), text_file({{3, "old picture"}}));
  EXPECT_EQ(read_bytes("traxelon.dat~"), std::string(4000, '\x07'));
  auto names = snapshot();
  ASSERT_EQ(names.size(), 4u);
  EXPECT_TRUE(names.count(kText) && names.count(kData));
  EXPECT_TRUE(names.count("traxelon.txt~") && names.count("traxelon.dat~"));
}

TEST_F(SchematicFiles, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode) {
  const mode_t previous = umask(027);
  Session created;
  created.click(kSaveZone, 0).run();
  EXPECT_EQ(fs::status(kText).permissions(), fs::perms(0640));
  EXPECT_EQ(fs::status(kData).permissions(), fs::perms(0640));

  chmod(kText, 0604);
  chmod(kData, 0600);
  Session replaced;
  replaced.click(kSaveZone, 0).run();
  umask(previous);
  EXPECT_EQ(replaced.status(), 1);
  EXPECT_EQ(fs::status(kText).permissions(), fs::perms(0604));
  EXPECT_EQ(fs::status(kData).permissions(), fs::perms(0600));
}

TEST_F(SchematicFiles, ASymlinkIsWrittenWhereItLeads) {
  fs::create_directory("keep");
  write_bytes("keep/picture", "old");
  fs::create_symlink("keep/picture", kText);
  Session s;
  s.click(kSaveZone, 0).run();
  EXPECT_EQ(s.status(), 1);
  EXPECT_EQ(s.err() + s.out(), "");
  EXPECT_TRUE(fs::is_symlink(kText));
  EXPECT_EQ(read_bytes("keep/picture"), text_file({{1, "old"}}));  // as it was opened
  EXPECT_EQ(snapshot("keep").size(), 1u);
  EXPECT_EQ(read_bytes("traxelon.txt~"), "old");  // the backup of the picture
}

// A device is never written as the pair: opening one may wait or act on it.
TEST_F(SchematicFiles, ADeviceIsRefusedAndNothingIsWritten) {
  write_bytes(kText, "old");
  fs::create_symlink("/dev/null", kData);
  Session s;
  s.click(kSaveZone, 0).run();
  EXPECT_EQ(s.status(), 1);
  EXPECT_EQ(s.err(), "Cannot open data file.\n");
  EXPECT_EQ(read_bytes(kText), "old");
  EXPECT_TRUE(fs::is_symlink(kData));
  EXPECT_EQ(snapshot().size(), 2u);
}

// Save failures: the message on its stream, status 1, the drawing still on the screen and the
// directory exactly as it was.
struct SaveFault {
  const char* name;
  void (*arrange)(FaultyDisk& disk, bool permission_bits_bind);
  const char* out;
  const char* err;
};

using Call = FaultyDisk::Call;
constexpr const char* kNoText = "Cannot open text file.\n";
constexpr const char* kNoData = "Cannot open data file.\n";
constexpr const char* kWriteError = "Error writing to file";

const SaveFault kSaveFaults[] = {
    {"ReadOnlyDirectoryWithoutPair",
     [](FaultyDisk& disk, bool bind) {
       fs::remove(kText);
       fs::remove(kData);
       chmod(".", 0555);
       if (!bind) disk.fail(Call::kCreate, "traxelon");  // root writes there anyway
     },
     "", kNoText},
    {"ReadOnlyDirectoryAndPair",
     [](FaultyDisk& disk, bool bind) {
       chmod(kText, 0444);
       chmod(kData, 0444);
       chmod(".", 0555);
       if (!bind) {
         disk.fail(Call::kCreate);
         disk.fail(Call::kOpenToWrite, "traxelon");
       }
     },
     "", kNoText},
    {"TextFileIsADirectory",
     [](FaultyDisk&, bool) {
       fs::remove(kText);
       fs::create_directory(kText);
     },
     "", kNoText},
    {"DataFileIsADirectory",
     [](FaultyDisk&, bool) {
       fs::remove(kData);
       fs::create_directory(kData);
     },
     "", kNoData},
    {"ReadOnlyTextFile",
     [](FaultyDisk& disk, bool bind) {
       chmod(kText, 0444);
       if (!bind) disk.fail(Call::kOpenToWrite, kText);
     },
     "", kNoText},
    {"ReadOnlyDataFile",
     [](FaultyDisk& disk, bool bind) {
       chmod(kData, 0444);
       if (!bind) disk.fail(Call::kOpenToWrite, kData);
     },
     "", kNoData},
    {"DataFileWrittenShort", [](FaultyDisk& disk, bool) { disk.fail(Call::kWrite, kData); },
     kWriteError, ""},
    {"TextFileWrittenShort", [](FaultyDisk& disk, bool) { disk.fail(Call::kWrite, kText); },
     kWriteError, ""},
    {"TextFileFlushFails", [](FaultyDisk& disk, bool) { disk.fail(Call::kFsync, kText); },
     kWriteError, ""},
    {"TextFileCloseFails", [](FaultyDisk& disk, bool) { disk.fail(Call::kClose, kText); },
     kWriteError, ""},
    {"DataFileFlushFails", [](FaultyDisk& disk, bool) { disk.fail(Call::kFsync, kData); },
     kWriteError, ""},
    {"DataFileCloseFails", [](FaultyDisk& disk, bool) { disk.fail(Call::kClose, kData); },
     kWriteError, ""},
    {"TextFileRenameFails", [](FaultyDisk& disk, bool) { disk.fail(Call::kRename, kText); },
     kWriteError, ""},
    {"DataFileRenameFails", [](FaultyDisk& disk, bool) { disk.fail(Call::kRename, kData); },
     kWriteError, ""},
    {"DataFileRenameFailsWithNoOldPair",
     [](FaultyDisk& disk, bool) {
       fs::remove(kText);
       fs::remove(kData);
       disk.fail(Call::kRename, kData);
     },
     kWriteError, ""},
};

void PrintTo(const SaveFault& fault, std::ostream* os) {
  *os << fault.name;
}

class SaveFaults : public SchematicFiles, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(SaveFaults, ReportOnTheirStreamAndKeepTheOldPair) {
  const SaveFault& fault = GetParam();
  write_bytes(kText, text_file({{2, "the old picture"}}));
  Anchors anchors = fresh_anchors();
  anchors[250] = 4;
  write_bytes(kData, data_file(anchors));
  FaultyDisk disk;
  const bool bind = permission_bits_bind();
  fault.arrange(disk, bind);
  const auto before = snapshot();
  const bool injected = disk.armed();

  {
    UseDisk use(disk);
    Session s;
    s.click(kSaveZone, 0).run();
    EXPECT_EQ(s.status(), 1);
    EXPECT_EQ(s.out(), fault.out);
    EXPECT_EQ(s.err(), fault.err);
    EXPECT_EQ(s.row(0).substr(51, 19), "Save Load Quit Help");  // the screen is not cleared
  }
  chmod(".", 0700);
  EXPECT_EQ(snapshot(), before);
  if (injected) {
    EXPECT_GT(disk.hits, 0);
  }
  // Said with the last words: the file and the reason.
  const std::string line(noted_failure());
  EXPECT_EQ(line.rfind("traxelon: " + fs::current_path().string() + "/", 0), 0u) << line;
  EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
}

// Ctrl+S meets the same faults: the failure in short on the menu bar, then the menu bar again;
// the editor goes on with the drawing, and the old pair is as the failed Save leaves it.
TEST_P(SaveFaults, UnderCtrlSShowTheirShortMessageAndTheEditorGoesOn) {
  const SaveFault& fault = GetParam();
  write_bytes(kText, text_file({{2, "the old picture"}}));
  write_bytes(kData, data_file(fresh_anchors()));
  FaultyDisk disk;
  fault.arrange(disk, permission_bits_bind());
  const auto before = snapshot();
  std::string message = *fault.err ? std::string(fault.err, std::strlen(fault.err) - 2) : fault.out;
  message.resize(kColumns - 51, ' ');
  {
    UseDisk use(disk);
    Session s;
    s.click(10, 5).keys("ab").key(kCtrlS);
    const size_t shown = s.scripted();
    s.at_once({After{std::chrono::seconds(1)}});
    s.run();
    EXPECT_FALSE(s.ended());
    ASSERT_GT(s.frames().size(), shown);
    std::string during;
    for (int col = 51; col < kColumns; ++col)
      during += static_cast<char>(s.frames()[shown].at(col, 0) & 0xFF);
    EXPECT_EQ(during, message);
    EXPECT_EQ(s.row(0).substr(51), "Save Load Quit Help  Pick    ");
    EXPECT_EQ(s.map_row(5).substr(10, 2), "ab");
    EXPECT_EQ(s.out() + s.err(), "");
  }
  chmod(".", 0700);
  EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Schematic, SaveFaults, ::testing::ValuesIn(kSaveFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Saves over a pair that others share or that the directory guards: how the files are written
// keeps what they are to others. Each case has its messages, the line with the file and the
// reason, and the directory byte for byte afterwards.
struct Shared {
  const char* name;
  void (*arrange)(FaultyDisk& disk, bool permission_bits_bind);
  const char* out;
  const char* err;
  const char* failure;  // "FILE: REASON" of the line said with the last words; "" when saved
  void (*verify)(const std::map<std::string, std::string>& before, const struct stat& text,
                 const struct stat& data);
};

const std::string kOldText = text_file({{2, "the old picture"}});
// What the sessions below save: the old pair, opened at the start, with "new" typed below it.
const std::string kNewText = text_file({{2, "the old picture"}, {3, "     new"}});

Anchors old_anchors() {
  Anchors anchors = fresh_anchors();
  anchors[250] = 4;
  return anchors;
}

struct stat stat_of(const char* name) {
  struct stat st {};
  lstat(name, &st);
  return st;
}

using Before = std::map<std::string, std::string>;

void unchanged(const Before& before, const struct stat&, const struct stat&) {
  chmod(".", 0700);
  EXPECT_EQ(snapshot(), before);
}

void expect_new_pair_at(const char* text, const char* data) {
  EXPECT_EQ(read_bytes(text), kNewText);
  EXPECT_EQ(read_bytes(data), data_file(old_anchors()));
}

void expect_backup_of_old_pair() {
  EXPECT_EQ(read_bytes("traxelon.txt~"), kOldText);
  EXPECT_EQ(read_bytes("traxelon.dat~"), data_file(old_anchors()));
}

std::set<std::string> names_here(const fs::path& dir = ".") {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

const std::set<std::string> kPairAndBackup = {"traxelon.dat", "traxelon.dat~", "traxelon.txt",
                                              "traxelon.txt~"};

// Owned by another user and group, writable by the group, as in a shared project folder.
void share_with_group() {
  for (const char* name : {kText, kData}) {
    ASSERT_EQ(chown(name, 1234, 100), 0);
    chmod(name, 0664);
  }
}

const Shared kShared[] = {
    {"ReadOnlyDirectoryWritablePair",
     [](FaultyDisk& disk, bool bind) {
       chmod(".", 0555);
       if (!bind) disk.fail(Call::kCreate);  // root creates files there anyway
     },
     "", "", "",
     [](const Before&, const struct stat& text, const struct stat& data) {
       chmod(".", 0700);
       expect_new_pair_at(kText, kData);
       EXPECT_EQ(stat_of(kText).st_ino, text.st_ino);  // written in place
       EXPECT_EQ(stat_of(kData).st_ino, data.st_ino);
       EXPECT_EQ(names_here(), (std::set<std::string>{kText, kData}));  // no room for a backup
     }},
    {"ReadOnlyDirectoryWithOnlyTheTextFile",
     [](FaultyDisk& disk, bool bind) {
       fs::remove(kData);
       chmod(".", 0555);
       if (!bind) disk.fail(Call::kCreate);
     },
     "", kNoData, "traxelon.dat: Permission denied", unchanged},
    {"GroupSharedPairSavedByAMember",
     [](FaultyDisk& disk, bool) {
       share_with_group();
       disk.fail(Call::kGiveAway);  // a member may not give a new file to the owner
     },
     "", "", "",
     [](const Before&, const struct stat& text, const struct stat& data) {
       expect_new_pair_at(kText, kData);
       for (auto [name, old] : {std::pair{kText, text}, {kData, data}}) {
         const struct stat now = stat_of(name);
         EXPECT_EQ(now.st_ino, old.st_ino) << name;  // written in place
         EXPECT_EQ(now.st_uid, 1234u) << name;
         EXPECT_EQ(now.st_gid, 100u) << name;
         EXPECT_EQ(now.st_mode & 07777, 0664u) << name;
       }
       expect_backup_of_old_pair();
       EXPECT_EQ(names_here(), kPairAndBackup);
     }},
    {"GroupSharedPairSavedByItsOwnerOrRoot", [](FaultyDisk&, bool) { share_with_group(); }, "", "",
     "",
     [](const Before&, const struct stat&, const struct stat&) {
       expect_new_pair_at(kText, kData);
       for (const char* name : {kText, kData}) {
         const struct stat now = stat_of(name);
         EXPECT_EQ(now.st_uid, 1234u) << name;
         EXPECT_EQ(now.st_gid, 100u) << name;
         EXPECT_EQ(now.st_mode & 07777, 0664u) << name;
       }
       expect_backup_of_old_pair();
     }},
    {"HardLinkedTextFile", [](FaultyDisk&, bool) { fs::create_hard_link(kText, "also.txt"); }, "",
     "", "",
     [](const Before&, const struct stat& text, const struct stat&) {
       expect_new_pair_at(kText, kData);
       EXPECT_EQ(read_bytes("also.txt"), kNewText);
       EXPECT_EQ(stat_of(kText).st_ino, text.st_ino);
       EXPECT_EQ(stat_of("also.txt").st_ino, text.st_ino);
       EXPECT_EQ(stat_of(kText).st_nlink, 2u);
       expect_backup_of_old_pair();
     }},
    {"DanglingSymlinkGetsItsTarget",
     [](FaultyDisk&, bool) {
       fs::remove(kText);
       fs::create_directory("drawings");
       fs::create_symlink("drawings/picture.txt", kText);
     },
     "", "", "",
     [](const Before&, const struct stat&, const struct stat&) {
       EXPECT_TRUE(fs::is_symlink(kText));
       EXPECT_EQ(fs::read_symlink(kText), "drawings/picture.txt");
       // With no picture to open the editor started on the blank page.
       EXPECT_EQ(read_bytes("drawings/picture.txt"), text_file({{3, "     new"}}));
       EXPECT_EQ(read_bytes(kData), data_file(fresh_anchors()));
       EXPECT_EQ(names_here("drawings"), (std::set<std::string>{"picture.txt"}));
       // The old pair had no picture: its backup is the anchors alone.
       EXPECT_EQ(read_bytes("traxelon.dat~"), data_file(old_anchors()));
       EXPECT_EQ(names_here(), (std::set<std::string>{"drawings", kText, kData, "traxelon.dat~"}));
     }},
    {"BothNamesOneFileBySymlink",
     [](FaultyDisk&, bool) {
       fs::remove(kData);
       fs::create_symlink(kText, kData);
     },
     "", kNoData, "traxelon.dat: the same file as the picture", unchanged},
    {"BothNamesOneFileByHardLink",
     [](FaultyDisk&, bool) {
       fs::remove(kData);
       fs::create_hard_link(kText, kData);
     },
     "", kNoData, "traxelon.dat: the same file as the picture", unchanged},
    {"TextFileIsAFifo",
     [](FaultyDisk&, bool) {
       fs::remove(kText);
       ASSERT_EQ(mkfifo(kText, 0644), 0);
     },
     "", kNoText, "traxelon.txt: not a regular file", unchanged},
    {"DataFileIsAFifo",
     [](FaultyDisk&, bool) {
       fs::remove(kData);
       ASSERT_EQ(mkfifo(kData, 0644), 0);
     },
     "", kNoData, "traxelon.dat: not a regular file", unchanged},
    {"NoHardLinks", [](FaultyDisk& disk, bool) { disk.fail(Call::kLink); }, "", "", "",
     [](const Before&, const struct stat&, const struct stat&) {
       expect_new_pair_at(kText, kData);
       expect_backup_of_old_pair();
       EXPECT_EQ(names_here(), kPairAndBackup);
     }},
    {"NoHardLinksAndTheSecondRenameFails",
     [](FaultyDisk& disk, bool) {
       disk.fail(Call::kLink);
       disk.fail(Call::kRename, kData);
     },
     kWriteError, "", "traxelon.dat: Input/output error", unchanged},
    {"EarlierBackupIsReplaced",
     [](FaultyDisk&, bool) {
       write_bytes("traxelon.txt~", "older picture");
       write_bytes("traxelon.dat~", "older anchors");
     },
     "", "", "",
     [](const Before&, const struct stat&, const struct stat&) {
       expect_new_pair_at(kText, kData);
       expect_backup_of_old_pair();
       EXPECT_EQ(names_here(), kPairAndBackup);
     }},
};

void PrintTo(const Shared& c, std::ostream* os) {
  *os << c.name;
}

class SharedPairs : public SchematicFiles, public ::testing::WithParamInterface<Shared> {};

TEST_P(SharedPairs, SaveKeepsWhatThePairIsToOthers) {
  const Shared& c = GetParam();
  if (std::string_view(c.name).find("GroupShared") != std::string_view::npos && geteuid() != 0)
    GTEST_SKIP() << "giving files to another owner takes root";
  write_bytes(kText, kOldText);
  write_bytes(kData, data_file(old_anchors()));
  FaultyDisk disk;
  c.arrange(disk, permission_bits_bind());
  const Before before = snapshot();
  const struct stat text = stat_of(kText), data = stat_of(kData);
  {
    UseDisk use(disk);
    Session s;
    s.click(5, 3).keys("new").click(kSaveZone, 0).run();
    EXPECT_EQ(s.status(), 1);
    EXPECT_EQ(s.out(), c.out);
    EXPECT_EQ(s.err(), c.err);
    const std::string failure =
        *c.failure ? "traxelon: " + fs::current_path().string() + "/" + c.failure + "\n" : "";
    if (*c.err || *c.out) {
      EXPECT_EQ(noted_failure(), failure);
    }
  }
  c.verify(before, text, data);
}

INSTANTIATE_TEST_SUITE_P(Schematic, SharedPairs, ::testing::ValuesIn(kShared),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchematicFiles, ASecondSaveReplacesTheBackupByThePairItReplaced) {
  write_bytes(kText, kOldText);
  write_bytes(kData, data_file(old_anchors()));
  Session first;
  first.click(5, 3).keys("new").click(kSaveZone, 0).run();
  expect_backup_of_old_pair();

  Session second;
  second.click(5, 4).keys("newer").click(kSaveZone, 0).run();
  EXPECT_EQ(read_bytes("traxelon.txt~"), kNewText);
  EXPECT_EQ(read_bytes("traxelon.dat~"), data_file(old_anchors()));
  EXPECT_EQ(read_bytes(kText),
            text_file({{2, "the old picture"}, {3, "     new"}, {4, "     newer"}}));
  EXPECT_EQ(names_here(), kPairAndBackup);
}

TEST_F(SchematicFiles, LoadPassesOverAFifoAsOverAMissingFile) {
  // Nothing waits on a FIFO: a text file that is one leaves the page as it was; a data file
  // that is one leaves the anchors.
  ASSERT_EQ(mkfifo(kText, 0644), 0);
  Session fifo_text;
  fifo_text.click(kLoadZone, 0).run();
  EXPECT_FALSE(fifo_text.ended());
  EXPECT_EQ(stored_row(fifo_text, 2), picture_line(""));

  fs::remove(kText);
  write_bytes(kText, kOldText);
  ASSERT_EQ(mkfifo(kData, 0644), 0);
  Session fifo_data;
  fifo_data.click(kLoadZone, 0).run();
  EXPECT_EQ(stored_row(fifo_data, 2), picture_line("the old picture"));
  EXPECT_EQ(fifo_data.page().occupied, fresh_anchors());
}

// A directory's name can hold any byte; the lines that name it on the terminal show a control
// character as '?', never send it (here a title-setting string).
TEST_F(SchematicFiles, LinesNamingTheDirectoryNeverCarryItsControlCharacters) {
  const std::string name = "x\x1b]0;PWNED\x07y";
  fs::create_directory(name);
  ASSERT_EQ(chdir(name.c_str()), 0);
  const std::string shown = fs::current_path().parent_path().string() + "/x?]0;PWNED?y";
  fs::create_directory(kText);  // the Save fails
  {
    Session s;
    s.click(kSaveZone, 0).run();
    EXPECT_EQ(s.status(), 1);
  }
  EXPECT_EQ(std::string(noted_failure()), "traxelon: " + shown + "/traxelon.txt: Is a directory\n");

  Page page;
  init_page(page);
  arm_recovery(page);
  page.map[5][3] = 'a';
  testing::ScratchDir out;
  const std::string said = out.path() + "/stderr";
  const int saved_stderr = dup(2);
  const int fd = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, 2);
  ::close(fd);
  recovery_last_words();
  dup2(saved_stderr, 2);
  ::close(saved_stderr);
  disarm_recovery();
  EXPECT_TRUE(fs::is_directory("traxelon-recovered-1"));
  const std::string lines = testing::read_bytes(said);
  EXPECT_NE(lines.find("traxelon: the drawing is kept in " + shown + "/traxelon-recovered-1;"),
            std::string::npos)
      << lines;
  EXPECT_EQ(lines.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace traxelon
