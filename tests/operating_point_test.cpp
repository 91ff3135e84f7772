// F5 in the editor, run headless through the real loop: the operating point's voltages over
// the screen until the next key or click, which takes them away and then does what it always
// does; the page, the files and the undo history untouched; a scan code 63 whose 0 the help
// pages took is no F5; and each failure a short message on the menu bar, nothing else changed.
#include "interaction/operating_point.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "files/schematic.h"
#include "files_util.h"
#include "harness.h"
#include "menu_bar.h"
#include "part_rows.h"
#include "scratch_dir.h"

namespace traxelon {
namespace {

namespace fs = std::filesystem;
using testing::drawing_of;
using testing::kRowDiode;
using testing::kRowResistor;
using testing::Session;

constexpr const char* kF5 = "\x1b[15~";  // as xterm sends it
constexpr uint8_t kValueColours = OperatingPointView::kColours >> 8;

class OperatingPointKey : public ::testing::Test {
 protected:
  // The editor's directory holds `example`'s pair, or that of `page`.
  void use_example(const char* example) {
    for (const char* name : {"traxelon.txt", "traxelon.dat"})
      fs::copy_file(testing::source_path(std::string("examples/") + example) / name,
                    fs::path(dir_.path()) / name);
    dir_.enter();
  }
  void use(const Page& page) {
    ASSERT_EQ(save_pair(page, dir_.path()), PairWrite::kDone);
    dir_.enter();
  }
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.path()))
      names.insert(entry.path().filename().string());
    return names;
  }
  testing::ScratchDir dir_;
};

// The cells where two screens differ.
std::vector<std::pair<int, int>> differences(const Display& a, const Display& b) {
  std::vector<std::pair<int, int>> cells;
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col)
      if (a.at(col, row) != b.at(col, row)) cells.push_back({col, row});
  return cells;
}

// Columns 0..74 of picture row `row`.
std::string plain_row(const Page& page, int row) {
  std::string text;
  for (int col = 0; col < 75; ++col) text += static_cast<char>(page.map[col][row]);
  return text;
}

std::string text_of(const Display& d, int col, int row, int n) {
  std::string text;
  for (int c = col; c < col + n; ++c) text += static_cast<char>(d.at(c, row) & 0xFF);
  return text;
}

TEST_F(OperatingPointKey, ValuesShowUntilTheNextKeyOrClickWhichThenDoesWhatItAlwaysDoes) {
  use_example("potentiometer");
  const std::set<std::string> before = files();
  Session s;
  s.click(30, 20).keys("ab");
  const size_t f5 = s.scripted();
  s.bytes(kF5);
  const size_t shown = s.scripted();
  s.keys("c");
  const size_t again = s.scripted();
  s.bytes(kF5);
  const size_t shown_again = s.scripted();
  s.click(50, 21).run();
  ASSERT_GT(s.frames().size(), shown_again);

  // OUT at 7 V beside its label, and V1's + end at 10 V beside its wire: in their own colours,
  // on cells that showed blanks; nothing else on the screen changed, the menu bar included.
  const Display& plain = s.frames()[f5];
  const Display& values = s.frames()[shown];
  int out_row = -1, out_col = -1;
  for (int row = 1; row < kRows && out_row < 0; ++row)
    if (const size_t at = s.row(row).find("OUT"); at != std::string::npos) {
      out_row = row;
      out_col = static_cast<int>(at);
    }
  ASSERT_GE(out_row, 0);
  EXPECT_EQ(text_of(values, out_col, out_row, 11), "OUT 7.000 V");
  const auto changed = differences(plain, values);
  EXPECT_EQ(changed.size(), 14u);  // "7.000 V" and "10.00 V"
  for (const auto& [col, row] : changed) {
    EXPECT_GT(row, 0);
    EXPECT_EQ(plain.at(col, row) & 0xFF, ' ') << col << ", " << row;
    EXPECT_EQ(values.at(col, row) >> 8, kValueColours) << col << ", " << row;
  }
  EXPECT_EQ(values.cursor_col, plain.cursor_col);
  EXPECT_EQ(values.cursor_row, plain.cursor_row);

  // The next key takes them away, and is typed.
  EXPECT_EQ(differences(plain, s.frames()[again]), (std::vector<std::pair<int, int>>{{32, 20}}));
  EXPECT_EQ(text_of(s.frames()[again], 30, 20, 3), "abc");
  // So does the next click, which moves the cursor.
  EXPECT_EQ(differences(s.frames()[again], s.display()), (std::vector<std::pair<int, int>>{}));
  EXPECT_EQ(s.cursor(), (std::pair{51, 22}));
  EXPECT_EQ(s.map_row(20).substr(30, 4), "abc ");
  EXPECT_EQ(files(), before);
}

TEST_F(OperatingPointKey, LeavesTheUndoHistoryAsItWas) {
  use_example("potentiometer");
  Session s;
  s.click(30, 20).keys("ab").bytes(kF5).key(testing::kCtrlZ).run();
  EXPECT_EQ(s.map_row(20).substr(30, 2), "  ");
  EXPECT_EQ(s.row(20).substr(30, 2), "  ");
  // Once more finds nothing left to undo: F5 made no step.
  Session t;
  t.bytes(kF5).key(testing::kCtrlZ).run();
  EXPECT_EQ(t.row(0).substr(51, 4), "Save");
  for (int row = 1; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col) EXPECT_NE(t.attr(col, row), kValueColours);
}

TEST_F(OperatingPointKey, AScanCode63LeftOverFromTheHelpPagesIsNoF5) {
  use_example("potentiometer");
  // F5 on the third page: its 0 returns to the drawing, and its 63 is read as the key code '?'
  // on the menu bar row, where typing does nothing.
  Session s;
  s.click(testing::kHelpZone, 0).key(' ').key(' ');
  const size_t last_page = s.scripted();
  s.bytes(kF5).run();
  Session plain;
  plain.click(testing::kHelpZone, 0).key(' ').key(' ').key(' ').run();
  EXPECT_EQ(differences(plain.display(), s.display()), (std::vector<std::pair<int, int>>{}));
  EXPECT_GT(s.frames().size(), last_page);
}

TEST_F(OperatingPointKey, EachFailureIsAShortMessageOnTheMenuBarAndNothingElse) {
  const std::vector<testing::Part> resistors = {{kRowResistor, "R1 1k", "A", "GND"},
                                                {kRowResistor, "R2 2k", "A", "GND"}};
  const struct {
    const char* name;
    Page page;
    std::string message;
  } cases[] = {
      {"a dangling wire", drawing_of(resistors, {"   ---"}),
       "7:4: error: wire end touches nothing"},
      {"no ground",
       drawing_of({{kRowResistor, "R1 1k", "A", "B"}, {kRowResistor, "R2 1k", "A", "B"}}),
       "no ground: draw the ground symbol (G of set #2) or label a net GND"},
      {"a floating node",
       drawing_of({{kRowResistor, "R1 1k", "A", "B"},
                   {kRowResistor, "R2 1k", "A", "B"},
                   {testing::kRowCapacitor, "C1 1u", "B", "GND"}}),
       "net A has no DC path to the ground"},
      {"a model ngspice rejects",
       drawing_of({{kRowDiode, "D1 XYZ99", "A", "GND"}, {kRowResistor, "R1 1k", "A", "GND"}}),
       "ngspice: could not find a valid modelname: d1 0 a xyz99"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchDir dir;
    ASSERT_EQ(save_pair(c.page, dir.path()), PairWrite::kDone);
    dir.enter();
    Session s;
    s.click(30, 20);
    const size_t f5 = s.scripted();
    s.bytes(kF5);
    const size_t told = s.scripted();
    s.key(testing::kEsc).run();
    ASSERT_GT(s.frames().size(), told);
    const Display& shown = s.frames()[told];
    const std::string bar = text_of(shown, 0, 0, kColumns);
    const size_t from = c.message.size() > 29 ? 0 : 51;
    EXPECT_EQ(bar.substr(from, c.message.size()), c.message) << bar;
    for (const auto& [col, row] : differences(s.frames()[f5], shown)) EXPECT_EQ(row, 0);
    EXPECT_EQ(differences(s.frames()[f5], s.display()), (std::vector<std::pair<int, int>>{}));
    for (int row = 1; row < kRows; ++row)
      EXPECT_EQ(s.map_row(row).substr(0, 75), plain_row(c.page, row)) << row;
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"traxelon.dat", "traxelon.txt"}));
  }
}

}  // namespace
}  // namespace traxelon
