// Import of plain-text drawings: how bytes become cells (line ends, tabs, UTF-8 or code page 437,
// box-drawing lines, characters without a code), what is cut and said, hostile files, and the
// symbols found in the picture.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export/text_formats.h"
#include "files/disk.h"
#include "files_util.h"
#include "import/drawing_import.h"
#include "import/symbol_finder.h"
#include "page/component.h"
#include "program.h"
#include "scratch_dir.h"
#include "sheet_fixture.h"

namespace traxelon {
namespace {

namespace fs = std::filesystem;

// Cells [col, col + n) of drawing row `row`.
std::string cells(const Page& page, int col, int row, int n) {
  std::string text;
  for (int c = col; c < col + n; ++c) text += static_cast<char>(page.map[c][row]);
  return text;
}

class Import : public ::testing::Test {
 protected:
  // Imports `bytes` as a file.
  DrawingImport import(const std::string& bytes) {
    const fs::path file = fs::path(scratch_.path()) / "drawing.txt";
    testing::write_bytes(file, bytes);
    return import_drawing(file.string(), page_);
  }

  testing::ScratchDir scratch_;
  Page page_;
};

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> rows;  // the first cells of rows 1, 2, ...
  std::vector<std::string> warnings;
};

const DecodeCase kDecodeCases[] = {
    {"LineEnds", "ab\r\ncd\nef", {"ab ", "cd ", "ef "}, {}},
    {"TabsToEveryEighthColumn", "a\tb\n\tc", {"a       b", "        c"}, {}},
    {"Utf8Glyphs",
     "\xC2\xB5\xCE\xA9\xC2\xB0 \xE2\x98\xBA\xE2\x8C\x82",
     {"\xE6\xEA\xF8 \x01\x7F"},
     {}},
    {"Cp437Bytes", "\xE6\xEA\xF8\xC4\xB3", {"\xE6\xEA\xF8\xC4\xB3"}, {}},
    {"BoxDrawingBackToLines",
     "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\xAC\xE2\x94\x90\n\xE2\x94\x82 \xE2\x95\x91\n"
     "\xE2\x95\x9A\xE2\x95\x90\xE2\x94\xBC\xE2\x95\xAF",
     {"+-++", "| |", "+-++"},
     {}},
    {"ComposedAccentsAndAByteOrderMark",
     "\xEF\xBB\xBF"
     "e\xCC\x81t\xC3\xA9",
     {"\x82t\x82"},
     {}},
    {"NoCode",
     "\xE2\x82\xAC"
     "5",
     {"?5"},
     {"1 character has no code page 437 code; each became '?' or, taking no column, was left "
      "out"}},
    {"WideCharacterKeepsTheColumnsAfterIt",
     "\xE4\xB8\xAD"
     "x",
     {"? x"},
     {"1 character has no code page 437 code; each became '?' or, taking no column, was left "
      "out"}},
    {"MostlyUtf8",
     "\xC2\xB5\xC2\xB5\xC2\xB5\xFF",
     {"\xE6\xE6\xE6?"},
     {"1 byte is not valid UTF-8; each became '?'"}},
    {"MostlyNotUtf8", "\xC2\xB5\xFF\xFE", {"\xC2\xB5\xFF\xFE"}, {}},
    {"CtrlZEndsTheText",
     "ab\x1A"
     "cd\nef",
     {"ab ", "   "},
     {}},
    {"CodeZeroOfASavedDrawingStays", std::string("a\0b", 3), {std::string("a\0b", 3)}, {}},
    {"LongLines",
     std::string(80, 'x') + "\n" + std::string(75, 'y') + "     \n" + std::string(76, 'z'),
     {std::string(75, 'x'), std::string(75, 'y'), std::string(75, 'z')},
     {"only the first 75 columns are used; 6 characters on 2 lines cut"}},
};

class Decode : public Import, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(Decode, PutsTheCharactersInTheirCells) {
  const DecodeCase& c = GetParam();
  const DrawingImport result = import(c.bytes);
  ASSERT_FALSE(result.error) << *result.error;
  for (size_t i = 0; i < c.rows.size(); ++i)
    EXPECT_EQ(cells(page_, 0, 1 + int(i), int(c.rows[i].size())), c.rows[i]) << "row " << 1 + i;
  EXPECT_EQ(result.warnings, c.warnings);
}

void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, Decode, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Import, UsesTwentyFourLinesAndSaysHowManyMoreWereCut) {
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\n";
  DrawingImport result = import(text + "\n  \n");
  EXPECT_EQ(cells(page_, 0, 24, 7), "line 24");
  EXPECT_EQ(result.warnings, std::vector<std::string>{"only the first 24 lines are used; 6 more "
                                                      "lines were cut"});
  // Blank lines after the 24th are nothing to mention.
  result = import(text.substr(0, text.find("line 25")) + "\n\n   \n");
  EXPECT_TRUE(result.warnings.empty());
}

// Counts what is read, through the real disk.
class CountingDisk : public Disk {
 public:
  ssize_t read(int fd, void* buf, size_t count) override {
    const ssize_t n = Disk::read(fd, buf, count);
    if (n > 0) bytes += static_cast<size_t>(n);
    return n;
  }
  size_t bytes = 0;
};

TEST_F(Import, ReadsNoMoreOfAHugeFileThanADrawingUses) {
  // 30 lines, then nothing but a hole to 1 GB (a sparse file costs no disk).
  const fs::path file = fs::path(scratch_.path()) / "huge.txt";
  std::string text;
  for (int i = 1; i <= 30; ++i) text += std::string(100, 'a' + i % 26) + "\n";
  testing::write_bytes(file, text);
  fs::resize_file(file, 1ull << 30);
  CountingDisk counting;
  DrawingImport result;
  {
    UseDisk use(counting);
    result = import_drawing(file.string(), page_);
  }
  ASSERT_FALSE(result.error);
  EXPECT_LT(counting.bytes, 64u * 1024);
  const uint64_t rest = (1ull << 30) - 24 * 101;
  EXPECT_EQ(result.warnings,
            (std::vector<std::string>{"only the first 24 lines are used; the rest of the file (" +
                                          std::to_string(rest) + " bytes) was cut",
                                      "only the first 75 columns are used; 600 characters on 24 "
                                      "lines cut"}));

  // One endless line: the read stops at its limit.
  testing::write_bytes(file, std::string(2 << 20, 'x'));
  result = import_drawing(file.string(), page_);
  EXPECT_EQ(result.warnings.at(0),
            "only the first 1048576 bytes were read; the rest (1048576 "
            "bytes) was cut");
}

TEST_F(Import, RefusesWhatIsNoTextFile) {
  const fs::path dir = scratch_.path();
  EXPECT_EQ(import_drawing(dir.string(), page_).error, "Is a directory");
  EXPECT_EQ(import_drawing("/dev/zero", page_).error, "not a regular file");
  EXPECT_EQ(import_drawing((dir / "none").string(), page_).error, "No such file or directory");
  // A pipe nobody writes to: opened without waiting, refused at once.
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(import_drawing((dir / "pipe").string(), page_).error, "not a regular file");
  // Binary bytes: the program itself.
  EXPECT_EQ(import_drawing(TRAXELON_BINARY, page_).error,
            "not a text file (it holds too many control characters)");
}

TEST_F(Import, FindsASymbolWhoseLeadEndsWereDrawnAsLines) {
  // As the unicode export draws them: a resistor's + ends as the line of the wire or the corner
  // it joins. The symbol is registered and gets its + ends back.
  EXPECT_EQ(import(" ──────\\/\\/\\───┐\n").symbols, 1);
  EXPECT_EQ(cells(page_, 0, 1, 16), " --+---\\/\\/\\---+");
  EXPECT_EQ(page_.occupied[cell_position(2, 1)], 0);
  // The same in plain ASCII is no resistor: a - there was never a lead end.
  EXPECT_EQ(import(" ------\\/\\/\\---+\n").symbols, 0);
  EXPECT_EQ(cells(page_, 0, 1, 16), " ------\\/\\/\\---+");
  // Nor is a line anywhere else than at a lead end: here in the middle of the lead.
  EXPECT_EQ(import("  +──\\/\\/\\---+\n").symbols, 0);
}

TEST(ImportProgram, NeverBlocksOnAPipeAndNeverCrashesOnBinary) {
  testing::ScratchDir scratch;
  const fs::path dir = scratch.path();
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  auto r = testing::run_traxelon({"import", "pipe"},
                                 {.cwd = dir.string(), .limit = std::chrono::seconds(10)});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "traxelon: cannot import 'pipe': not a regular file\n");
  r = testing::run_traxelon({"import", TRAXELON_BINARY}, {.cwd = dir.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("not a text file"), std::string::npos) << r.err;
  // Invalid UTF-8 is imported with a warning.
  testing::write_bytes(dir / "bad.txt", "\xC2\xB5\xC2\xB5 ok \xC3\xA9\xC3\xA9 \xC0\x80 \xFF\n");
  r = testing::run_traxelon({"import", "bad.txt"}, {.cwd = dir.string()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "traxelon: warning: 'bad.txt': 3 bytes are not valid UTF-8; each became '?'\n");
  EXPECT_FALSE(fs::exists(dir / "pipe.dat"));
}

TEST(SymbolFinder, FindsEverySymbolOfTheMenuBarWhereItStandsWhole) {
  // All 16, each on its own, with its reference point in the sheet.
  const wiring::Placement placed[] = {
      {0, 1, 2},   {1, 16, 1},   {2, 18, 2},   {3, 34, 1},   {4, 37, 2},   {5, 54, 1},
      {6, 56, 4},  {7, 62, 9},   {8, 6, 10},   {9, 28, 12},  {10, 31, 10}, {11, 51, 10},
      {12, 1, 18}, {13, 17, 16}, {14, 21, 20}, {15, 48, 20},
  };
  Page page = testing::page_of({});
  for (const auto& p : placed) testing::stamp(page, p.record, p.col, p.row);
  Page found = testing::page_of({});
  for (int row = 1; row <= 24; ++row)
    for (int col = 0; col < 75; ++col)
      found.map[col][row] = page.map[col][row] == 0 ? 32 : page.map[col][row];
  EXPECT_EQ(register_symbols(found), 16);
  EXPECT_EQ(found.occupied, page.occupied);

  // A symbol cut by the edge of the sheet, one with a cell changed, and one whose reference
  // point would lie on the menu bar row are not found.
  Page partial = testing::page_of({});
  testing::stamp(partial, 0, 62, 3);  // its last cell in column 75
  testing::stamp(partial, 0, 0, 12);
  partial.map[11][12] = 'x';
  testing::stamp(partial, 1, 30, 0);
  const Page fresh = testing::page_of({});
  partial.occupied = fresh.occupied;
  EXPECT_EQ(register_symbols(partial), 0);
  EXPECT_EQ(partial.occupied, fresh.occupied);
}

TEST(SymbolFinder, FindsTheSecondSetToo) {
  const wiring::Placement placed[] = {
      {16, 4, 1},  {17, 12, 1}, {18, 20, 1},  {19, 28, 1},  {20, 34, 2},  {21, 52, 1},
      {22, 56, 5}, {23, 2, 13}, {24, 20, 14}, {25, 30, 14}, {26, 40, 14},
  };
  Page page = testing::page_of({});
  for (const auto& p : placed) testing::stamp(page, p.record, p.col, p.row);
  Page found = testing::page_of({});
  found.map = page.map;
  EXPECT_EQ(register_symbols(found), 11);
  EXPECT_EQ(found.occupied, page.occupied);
}

TEST(SymbolFinder, EachSymbolAloneIsFoundOnceAsItself) {
  // No symbol holds all the cells of another, so none is found inside another.
  for (int record = 0; record < kRecords; ++record) {
    if (component[record][0] == 0) continue;
    Page page = testing::page_of({});
    testing::stamp(page, record, 30, 10);
    for (auto& column : page.map)
      for (int16_t& cell : column)
        if (cell == 0) cell = 32;  // as a text file holds it
    const Page fresh = testing::page_of({});
    page.occupied = fresh.occupied;
    EXPECT_EQ(register_symbols(page), 1) << record;
    EXPECT_EQ(page.occupied[cell_position(30, 10)], record);
  }
}

TEST(SymbolFinder, EverySymbolItRegistersStandsWhole) {
  // A resistor's end and an amplifier's input on one cell, drawn there as a box-drawing line:
  // each would take it for its lead end, but they would put back different characters. The
  // one found first keeps it; the other is not registered.
  Page page = testing::page_of({});
  testing::stamp(page, 14, 12, 2);
  testing::stamp(page, 0, 0, 2);
  page.map[13][2] = '-';
  LineCells lines{};
  lines[2 - 1][13] = true;
  const Page fresh = testing::page_of({});
  page.occupied = fresh.occupied;
  EXPECT_EQ(register_symbols(page, &lines), 1);
  EXPECT_EQ(page.occupied[cell_position(0, 2)], 0);
  EXPECT_EQ(page.occupied[cell_position(12, 2)], kNoAnchor);
  EXPECT_TRUE(wiring::symbol_appears(page, 0, 0, 2));
}

}  // namespace
}  // namespace traxelon
