// F5 in a real terminal: the divider of examples/ with its drawn source and ground shows the
// voltage of each net beside it, in bright green on blue, and the next key puts the screen back
// cell for cell and then does what it does; a drawing with a dangling wire, or no ngspice
// library (hidden by the setting that names another), gets a short message on the menu bar and
// nothing else. Each run ends with Quit, the pair as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files_util.h"
#include "menu_bar.h"
#include "tmux.h"

namespace traxelon {
namespace {

namespace fs = std::filesystem;
using testing::PaneCell;
using testing::PaneScreen;
using testing::ScratchDir;
using testing::Tmux;
using testing::TmuxOptions;

constexpr const char* kF5 = "\x1b[15~";
constexpr const char* kUp = "\x1b[A";

// Whether two cells look the same: a blank's foreground does not show (the painter writes one
// with the pen it has when that shows the same).
bool same_cell(const PaneCell& a, const PaneCell& b) {
  return a.glyph == b.glyph && a.bg == b.bg && a.reverse == b.reverse &&
         a.underline == b.underline &&
         (a.glyph == " " || (a.fg16() == b.fg16() && a.blink == b.blink));
}

// The cells where two captures differ, as "col,row" for the failure message.
std::vector<std::string> differences(const PaneScreen& a, const PaneScreen& b) {
  std::vector<std::string> cells;
  for (int row = 0; row < a.height && row < b.height; ++row)
    for (int col = 0; col < a.width && col < b.width; ++col)
      if (!same_cell(a.at(col, row), b.at(col, row)))
        cells.push_back(std::to_string(col) + "," + std::to_string(row));
  return cells;
}

// A scratch directory holding the pair of `from` (under the source tree).
void copy_pair(const std::string& from, const ScratchDir& to) {
  for (const char* name : {"traxelon.txt", "traxelon.dat"})
    fs::copy_file(testing::source_path(from) / name, fs::path(to.path()) / name);
}

std::vector<std::string> names_in(const ScratchDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(OperatingPointE2e, TheDividerShowsItsVoltagesAndTheNextKeyPutsTheScreenBack) {
  TMUX_REQUIRED();
  ScratchDir scratch;
  copy_pair("examples/divider", scratch);
  const std::string text = testing::read_bytes(scratch.path() + "/traxelon.txt");
  Tmux t(TmuxOptions{.cwd = scratch.path()});
  ASSERT_TRUE(t.ready());
  ASSERT_TRUE(t.wait_until([&] { return t.capture().row(1).find("VIN") != std::string::npos; }));
  const PaneScreen before = t.capture();
  const auto cursor = t.cursor();

  t.send(kF5);
  // VIN at 12 V after its label, OUT at 12 V x 14.99k / 24.99k after its own.
  ASSERT_TRUE(t.wait_for_text(12, "OUT 7.197 V"));
  ASSERT_TRUE(t.wait_for_text(1, "VIN 12.00 V"));
  const PaneScreen shown = t.capture();
  const std::vector<std::string> changed = differences(before, shown);
  EXPECT_FALSE(changed.empty());
  for (int row = 0; row < shown.height; ++row)
    for (int col = 0; col < shown.width; ++col) {
      if (same_cell(before.at(col, row), shown.at(col, row))) continue;
      EXPECT_GT(row, 0);
      EXPECT_EQ(before.at(col, row).glyph, " ") << col << "," << row;
      if (shown.at(col, row).glyph == " ") continue;
      EXPECT_EQ(shown.at(col, row).fg16(), 10) << col << "," << row;  // bright green
      EXPECT_EQ(shown.at(col, row).bg, 4) << col << "," << row;       // on blue
    }
  EXPECT_EQ(t.cursor(), cursor);

  // The up arrow takes them away, the screen as it was, and moves the cursor.
  t.send(kUp);
  ASSERT_TRUE(t.wait_until([&] {
    return t.cursor() == std::pair{cursor.first, cursor.second - 1};
  }));
  ASSERT_TRUE(t.wait_until([&] { return differences(before, t.capture()).empty(); }))
      << differences(before, t.capture()).size() << " cells differ";

  t.click(testing::kQuitZone, 0);
  EXPECT_EQ(t.wait_exit(), 1);
  EXPECT_EQ(testing::read_bytes(scratch.path() + "/traxelon.txt"), text);
  EXPECT_EQ(names_in(scratch), (std::vector<std::string>{"traxelon.dat", "traxelon.txt"}));
}

TEST(OperatingPointE2e, WhatCannotBeSimulatedIsAShortMessageAndChangesNothing) {
  TMUX_REQUIRED();
  const struct {
    const char* name;
    const char* pair;
    std::vector<std::string> env;
    std::string message;
  } cases[] = {
      {"a dangling wire", "tests/broken/divider", {}, "11:37: error: wire end touches nothing"},
      {"no library",
       "examples/divider",
       {"TRAXELON_NGSPICE_LIBRARY=/nonexistent/libngspice.so.0"},
       "ngspice's library cannot be loaded: install libngspice0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir scratch;
    copy_pair(c.pair, scratch);
    const std::string text = testing::read_bytes(scratch.path() + "/traxelon.txt");
    Tmux t(TmuxOptions{.cwd = scratch.path(), .env = c.env});
    ASSERT_TRUE(t.ready());
    ASSERT_TRUE(t.wait_until([&] { return t.capture().row(1).find("VIN") != std::string::npos; }));
    const PaneScreen before = t.capture();
    t.send(kF5);
    ASSERT_TRUE(t.wait_for_text(0, c.message));
    const PaneScreen told = t.capture();
    for (int row = 1; row < told.height; ++row)
      for (int col = 0; col < told.width; ++col)
        EXPECT_TRUE(same_cell(before.at(col, row), told.at(col, row))) << col << "," << row;
    // The message goes by itself after a while, and the menu bar is back.
    ASSERT_TRUE(t.wait_until([&] { return differences(before, t.capture()).empty(); },
                             std::chrono::milliseconds(5000)));
    t.click(testing::kQuitZone, 0);
    EXPECT_EQ(t.wait_exit(), 1);
    EXPECT_EQ(testing::read_bytes(scratch.path() + "/traxelon.txt"), text);
    EXPECT_EQ(names_in(scratch), (std::vector<std::string>{"traxelon.dat", "traxelon.txt"}));
  }
}

}  // namespace
}  // namespace traxelon
