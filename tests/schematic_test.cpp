// Save and Load of the schematic file pair, through the real loop, in a scratch directory.
#include "files/schematic.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "files/disk.h"
#include "harness.h"
#include "scratch_dir.h"

namespace traxelon {
namespace {

namespace fs = std::filesystem;
using testing::Session;

constexpr int kSave = 52, kLoad = 57;  // cells of the two zones on row 0
constexpr const char* kText = "traxelon.txt";
constexpr const char* kData = "traxelon.dat";
const std::string kResistor = "+---\\/\\/\\---+";

void put_file(const fs::path& name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string file_bytes(const fs::path& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A line of the picture: `text` padded with blanks to 75 characters.
std::string line(std::string text) {
  text.resize(75, ' ');
  return text;
}

// A text file as Save writes it: rows 1..24 of 75 characters, each with its line end.
std::string text_file(const std::map<int, std::string>& rows, std::string_view line_end = "\r\n") {
  std::string bytes;
  for (int row = 1; row <= 24; ++row) {
    auto it = rows.find(row);
    bytes += line(it == rows.end() ? "" : it->second);
    bytes += line_end;
  }
  return bytes;
}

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
    if (S_ISREG(st.st_mode)) what += file_bytes(entry.path());
    if (S_ISLNK(st.st_mode)) what += fs::read_symlink(entry.path()).string();
    entries[entry.path().filename().string()] = what;
  }
  return entries;
}

// A Disk that refuses one kind of call on the files whose path holds a given name (the file
// itself, or the new file written beside it).
class FaultyDisk : public Disk {
 public:
  enum class Call { kCreate, kOpenToWrite, kOpenToRead, kWrite, kFsync, kClose, kRename };

  void fail(Call call, std::string file) {
    call_ = call;
    file_ = std::move(file);
  }
  bool armed() const { return call_.has_value(); }
  int hits = 0;  // how often the fault struck

  int open(const char* path, int flags, mode_t mode) override {
    const bool writing = (flags & O_ACCMODE) != O_RDONLY;
    if (ours(path)) {
      if ((call_ == Call::kCreate && (flags & O_CREAT)) ||
          (call_ == Call::kOpenToWrite && writing && !(flags & O_CREAT)) ||
          (call_ == Call::kOpenToRead && !writing))
        return refuse(EACCES);
    }
    const int fd = Disk::open(path, flags, mode);
    if (fd >= 0 && ours(path) && (flags & O_CREAT)) fd_ = fd;
    return fd;
  }
  // The first write stores half of what it is given; the next finds the disk full.
  ssize_t write(int fd, const void* buf, size_t count) override {
    if (call_ != Call::kWrite || fd != fd_) return Disk::write(fd, buf, count);
    if (hits++ == 0) return Disk::write(fd, buf, count / 2);
    errno = ENOSPC;
    return -1;
  }
  int fsync(int fd) override {
    if (call_ != Call::kFsync || fd != fd_) return Disk::fsync(fd);
    fd_ = -1;
    return refuse(EIO);
  }
  int close(int fd) override {
    const int result = Disk::close(fd);  // a failing close still lets the descriptor go
    if (call_ != Call::kClose || fd != fd_) return result;
    fd_ = -1;
    return refuse(EIO);
  }
  int rename(const char* from, const char* to) override {
    if (call_ == Call::kRename && ours(from)) return refuse(EIO);
    return Disk::rename(from, to);
  }

 private:
  bool ours(const char* path) const {
    return !file_.empty() && std::string_view(path).find(file_) != std::string_view::npos;
  }
  int refuse(int error) {
    ++hits;
    errno = error;
    return -1;
  }
  std::optional<Call> call_;
  std::string file_;
  int fd_ = -1;
};

// Each test works in a fresh directory of its own, as the editor works in the current one.
class SchematicFiles : public ::testing::Test {
 protected:
  void SetUp() override { scratch_.enter(); }

  // Whether permission bits stop this process from writing (they do not for root).
  static bool permission_bits_bind() {
    put_file("probe", "x");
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
  return s.click(kSave, 0).run();
}

TEST_F(SchematicFiles, SaveAfterTheWalkThroughWritesBothFilesByteExact) {
  Session s;
  walk_through_and_save(s);
  EXPECT_EQ(s.status(), 1);
  EXPECT_EQ(s.out(), "");
  EXPECT_EQ(s.err(), "");
  ASSERT_EQ(s.map_row(10).substr(70, 11), "---------  ");  // drawn up to column 78

  const std::string text = file_bytes(kText);
  EXPECT_EQ(text.size(), 1848u);
  EXPECT_EQ(text, text_file({{5, std::string(11, ' ') + kResistor + "------"},
                             {10, std::string(70, ' ') + "-----"}}));
  Anchors anchors = fresh_anchors();
  anchors[410] = 0;
  EXPECT_EQ(file_bytes(kData), data_file(anchors));
  for (uint16_t cell : s.display().cells) ASSERT_EQ(cell, 0x1F20);  // ended through quit
}

TEST_F(SchematicFiles, SaveThenLoadInANewRunRestoresTheDrawingAndItsComponentsMoveAgain) {
  Session saved;
  walk_through_and_save(saved);
  ASSERT_EQ(saved.status(), 1);

  Session loaded;
  loaded.click(kLoad, 0).run();
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(stored_row(loaded, row), stored_row(saved, row));
  EXPECT_EQ(loaded.map_row(10).substr(75), std::string(6, ' '));  // columns 75..80 not stored
  EXPECT_EQ(loaded.page().occupied, saved.page().occupied);

  Session moved;
  moved.click(kLoad, 0).click(10, 5).click(30, 8).run();
  EXPECT_EQ(moved.map_row(5).substr(10, 20), std::string(14, ' ') + "------");
  EXPECT_EQ(moved.map_row(8).substr(30, 14), " " + kResistor);
  EXPECT_EQ(moved.page().occupied[410], kNoAnchor);
  EXPECT_EQ(moved.page().occupied[670], 0);
}

TEST_F(SchematicFiles, LoadLeavesColumns75To80AndAHeldComponentAlone) {
  put_file(kText, text_file({{10, std::string(75, 'L')}}));
  Session s;
  s.press(70, 10).drag_to(79, 10).release();
  s.click(3, 0).click(kLoad, 0).click(10, 5).run();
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
  put_file(kText, text);
  put_file(kData, data_file(anchors));

  Session s;
  s.click(kLoad, 0).click(kSave, 0).run();
  EXPECT_EQ(s.status(), 1);
  EXPECT_EQ(stored_row(s, 12), high);
  EXPECT_EQ(s.page().map[0][24], 0);
  EXPECT_EQ(s.page().map[8][24], 255);
  EXPECT_EQ(s.page().occupied, anchors);
  EXPECT_EQ(file_bytes(kText), text);
  EXPECT_EQ(file_bytes(kData), data_file(anchors));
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
    put_file(kText, v.bytes);
    Session s;
    s.click(kLoad, 0).run();
    for (int row = 1; row <= 24; ++row) {
      auto it = rows.find(row);
      ASSERT_EQ(stored_row(s, row), line(it == rows.end() ? "" : it->second)) << row;
    }
    // Shown at once, and still without a data file: the old anchors stay.
    EXPECT_EQ(s.display().at(2, 2), 0x1E00 | '#');
    EXPECT_EQ(s.display().at(3, 13), 0x1E00 | 'T');
    EXPECT_EQ(s.page().occupied, fresh_anchors());
    EXPECT_EQ(s.page().x, kLoad);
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
    put_file(kText, c.bytes);
    Session s;
    s.click(kLoad, 0).run();
    expect_every_cell_a_character(s);
    EXPECT_EQ(stored_row(s, 1), std::string(75, 'a'));
    EXPECT_EQ(stored_row(s, 2), std::string(75, 'b'));
    EXPECT_EQ(stored_row(s, 3), line(std::string(10, 'c')));
    for (int row = 4; row <= 24; ++row) ASSERT_EQ(stored_row(s, row), line("")) << row;
  }
}

TEST_F(SchematicFiles, ShortLinesLoadOutOfStepWithTheLineFeedsStoredAsCode10) {
  put_file(kText, "ab\r\ncd\n" + text_file({{1, std::string(75, 'e')}}));
  Session s;
  s.click(kLoad, 0).run();
  // Row 1 takes "ab", 10, "cd", 10 and 69 'e'; its 76th character, an 'e', is dropped; row 2
  // takes the last 5 'e' and the line end.
  EXPECT_EQ(stored_row(s, 1), std::string("ab\ncd\n") + std::string(69, 'e'));
  EXPECT_EQ(stored_row(s, 2).substr(0, 7), "eeeee\n ");
}

TEST_F(SchematicFiles, ACellHolding10SurvivesSaveAndLoad) {
  const std::string row1 = "ab\n" + std::string(72, 'x');
  put_file(kText, "ab\n" + std::string(72, 'x') + "\r\n" + text_file({}).substr(77));
  Session saved;
  saved.click(kLoad, 0).click(kSave, 0).run();
  ASSERT_EQ(stored_row(saved, 1), row1);
  const std::string text = file_bytes(kText);
  EXPECT_EQ(text.size(), 1849u);
  EXPECT_EQ(text.substr(0, 78), "ab\r\n" + std::string(72, 'x') + "\r\n");

  Session loaded;
  loaded.click(kLoad, 0).run();
  EXPECT_EQ(stored_row(loaded, 1), row1);
  EXPECT_EQ(stored_row(loaded, 2), line(""));
}

TEST_F(SchematicFiles, ADataFileReplacesOnlyTheBytesItHas) {
  put_file(kText, text_file({}));
  for (size_t size : {0u, 1u, 3u, 161u, 3999u, 4000u, 4100u}) {
    SCOPED_TRACE(size);
    std::string data;
    for (size_t i = 0; i < size; ++i) data += static_cast<char>(0x80 | (i % 101));
    put_file(kData, data);
    Session s;
    s.click(kLoad, 0).run();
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
         put_file(kText, text_file({{5, "never shown"}}));
         chmod(kText, 0);
         if (!bind) disk.fail(FaultyDisk::Call::kOpenToRead, kText);  // root reads it anyway
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(kText);
    put_file(kData, data_file(anchors));
    FaultyDisk disk;
    c.arrange(disk, permission_bits_bind());
    UseDisk use(disk);
    Session s;
    s.click(kLoad, 0).run();
    EXPECT_FALSE(s.ended());
    for (const auto& column : s.page().map)
      for (int16_t v : column) ASSERT_EQ(v, 32);
    EXPECT_EQ(s.page().occupied, fresh_anchors());
    EXPECT_EQ(s.cursor(), std::make_pair(kLoad + 1, 1));
  }
}

TEST_F(SchematicFiles, SaveReplacesTheOldPairAndLeavesNothingElse) {
  put_file(kText, text_file({{3, "old picture"}}));
  put_file(kData, std::string(4000, '\x07'));
  Session s;
  s.click(kSave, 0).run();
  EXPECT_EQ(s.status(), 1);
  EXPECT_EQ(file_bytes(kText), text_file({}));
  EXPECT_EQ(file_bytes(kData), data_file(fresh_anchors()));
  auto names = snapshot();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(names.count(kText) && names.count(kData));
}

TEST_F(SchematicFiles, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode) {
  const mode_t previous = umask(027);
  Session created;
  created.click(kSave, 0).run();
  EXPECT_EQ(fs::status(kText).permissions(), fs::perms(0640));
  EXPECT_EQ(fs::status(kData).permissions(), fs::perms(0640));

  chmod(kText, 0604);
  chmod(kData, 0600);
  Session replaced;
  replaced.click(kSave, 0).run();
  umask(previous);
  EXPECT_EQ(replaced.status(), 1);
  EXPECT_EQ(fs::status(kText).permissions(), fs::perms(0604));
  EXPECT_EQ(fs::status(kData).permissions(), fs::perms(0600));
}

TEST_F(SchematicFiles, ASymlinkIsWrittenWhereItLeadsAndADeviceInPlace) {
  fs::create_directory("keep");
  put_file("keep/picture", "old");
  fs::create_symlink("keep/picture", kText);
  fs::create_symlink("/dev/null", kData);
  Session s;
  s.click(kSave, 0).run();
  EXPECT_EQ(s.status(), 1);
  EXPECT_EQ(s.err() + s.out(), "");
  EXPECT_TRUE(fs::is_symlink(kText));
  EXPECT_EQ(file_bytes("keep/picture"), text_file({}));
  EXPECT_EQ(snapshot("keep").size(), 1u);
  EXPECT_TRUE(fs::is_symlink(kData));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(snapshot().size(), 3u);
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
    {"ReadOnlyDirectory",
     [](FaultyDisk& disk, bool bind) {
       chmod(".", 0555);
       if (!bind) disk.fail(Call::kCreate, "traxelon");  // root writes there anyway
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
  put_file(kText, text_file({{2, "the old picture"}}));
  Anchors anchors = fresh_anchors();
  anchors[250] = 4;
  put_file(kData, data_file(anchors));
  FaultyDisk disk;
  const bool bind = permission_bits_bind();
  fault.arrange(disk, bind);
  const auto before = snapshot();
  const bool injected = disk.armed();

  {
    UseDisk use(disk);
    Session s;
    s.click(kSave, 0).run();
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
}

INSTANTIATE_TEST_SUITE_P(Schematic, SaveFaults, ::testing::ValuesIn(kSaveFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace traxelon
