// The region mode and the keyboard pointer in a real terminal. A drawing rearranged by moving a
// region with its wires attached, saved, and then checked by `traxelon check`, which finds
// nothing it did not find before; and, in a terminal without mouse reporting (TERM=vt100),
// `traxelon --keyboard` drawing a resistor, a wire and a label with keys alone, and saving them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files_util.h"
#include "menu_bar.h"
#include "program.h"
#include "tmux.h"

namespace traxelon {
namespace {

namespace fs = std::filesystem;
using testing::kQuitZone;
using testing::kResistor;
using testing::read_bytes;
using testing::run_traxelon;
using testing::ScratchDir;
using testing::Tmux;
using testing::TmuxOptions;

// The picture's row `row` (1..24) as the saved text file holds it, 75 characters.
std::string saved_row(const std::string& dir, int row) {
  const std::string text = read_bytes(dir + "/traxelon.txt");
  return text.substr(static_cast<size_t>(row - 1) * 77, 75);
}

TEST(RegionE2e, ARegionMovedWithItsWiresLeavesNothingNewForCheck) {
  TMUX_REQUIRED();
  ScratchDir scratch;
  const std::string& dir = scratch.path();
  for (const char* name : {"traxelon.txt", "traxelon.dat"})
    fs::copy_file(testing::source_path("tests/drawings/stage-without-sources") / name,
                  fs::path(dir) / name);
  const auto before = run_traxelon({"check", dir});
  ASSERT_EQ(before.status, 0) << before.out << before.err;

  Tmux t(TmuxOptions{.cwd = dir});
  ASSERT_TRUE(t.ready());
  ASSERT_TRUE(t.wait_for_text(12, "Q1 BC547"));
  // Ctrl+G, then a drag over the transistor and its label: shown in reverse video (black on
  // light grey), the transistor's base lead taken in whole though the rectangle starts after it.
  t.send("\x07");
  t.drag(33, 10, 46, 14);
  ASSERT_TRUE(t.wait_until([&] { return t.capture().at(31, 12).bg == 7; }));
  EXPECT_EQ(t.capture().at(30, 12).bg, 4);
  // A drag from inside it, four cells right; then the arrows, two down and back up.
  t.drag(40, 12, 44, 12);
  ASSERT_TRUE(t.wait_for_text(12, "B|    Q1 BC547"));
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(36, 9, 10) == "+---+-----"; }))
      << t.capture().row(9);
  t.send("\x1b[B");
  t.send("\x1b[B");
  t.send("\x1b[A");
  t.send("\x1b[A");
  t.send("\x13");  // Ctrl+S
  ASSERT_TRUE(t.wait_for_text(0, "Saved"));
  t.send("\x1b");  // Esc: the mode left, the selection no longer shown
  ASSERT_TRUE(t.wait_until([&] { return t.capture().at(40, 12).bg == 4; }));
  t.click(kQuitZone, 0);
  EXPECT_EQ(t.wait_exit(), 1);

  // The transistor moved, its collector on the line to OUT, its emitter wire bent to it.
  EXPECT_EQ(saved_row(dir, 9).substr(20, 30), "|               +---+-----OUT ");
  EXPECT_EQ(saved_row(dir, 12).substr(0, 50), " IN---+----| |----+-+---------------B|    Q1 BC547");
  EXPECT_EQ(saved_row(dir, 15).substr(36, 5), "+---+");
  const auto after = run_traxelon({"check", dir});
  EXPECT_EQ(after.status, 0);
  EXPECT_EQ(after.out, before.out);
  EXPECT_EQ(after.err, before.err);
  const auto netlist_before =
      run_traxelon({"netlist", testing::source_path("tests/drawings/stage-without-sources")});
  const auto netlist_after = run_traxelon({"netlist", dir});
  EXPECT_EQ(netlist_after.out, netlist_before.out);
}

TEST(KeyboardE2e, InATerminalWithoutAMouseTheKeyboardPointerDrawsAndSaves) {
  TMUX_REQUIRED();
  ScratchDir scratch;
  const std::string& dir = scratch.path();
  {
    // Without the option the terminal's lack of a mouse ends the editor, as it always has.
    Tmux t(TmuxOptions{.cwd = dir, .env = {"TERM=vt100"}});
    EXPECT_EQ(t.wait_exit(), 1);
    EXPECT_TRUE(t.wait_for_anywhere("Mouse not present"));
  }

  Tmux t(
      TmuxOptions{.command = {TRAXELON_BINARY, "--keyboard"}, .cwd = dir, .env = {"TERM=vt100"}});
  ASSERT_TRUE(t.wait_for_text(0, "Save Load Quit Help"));
  // The keys a VT100 has: the arrows, and Ctrl+F before one for 8 cells.
  int col = 40, row = 12;
  auto go = [&](int to_col, int to_row) {
    std::string keys;
    auto arrow = [&](char final, bool far) {
      keys += std::string(far ? "\x06" : "") + "\x1bO" + final;
    };
    while (std::abs(to_col - col) >= 8) {
      arrow(to_col > col ? 'C' : 'D', true);
      col += to_col > col ? 8 : -8;
    }
    for (; col != to_col; col += to_col > col ? 1 : -1) arrow(to_col > col ? 'C' : 'D', false);
    while (std::abs(to_row - row) >= 8) {
      arrow(to_row > row ? 'B' : 'A', true);
      row += to_row > row ? 8 : -8;
    }
    for (; row != to_row; row += to_row > row ? 1 : -1) arrow(to_row > row ? 'B' : 'A', false);
    t.send(keys);
  };
  go(3, 0);
  t.send("\x14");  // Ctrl+T on the R of the menu bar
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(72, 0, 5) == "Place"; }));
  go(10, 5);
  t.send("\x14");
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(11, 5, 13) == kResistor; }));
  go(24, 5);
  t.send("\x17");  // Ctrl+W: the left button down, then six cells of wire
  go(30, 5);
  t.send("\x17");
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(24, 5, 6) == "------"; }));
  go(12, 7);
  t.send("\x14");
  t.send("R1 10k");
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(12, 7, 6) == "R1 10k"; }));
  t.send("\x13");  // Ctrl+S
  ASSERT_TRUE(t.wait_for_text(0, "Saved"));
  go(kQuitZone, 0);
  t.send("\x14");
  EXPECT_EQ(t.wait_exit(), 1);
  // No word of a missing mouse: the keyboard pointer was the mouse.
  EXPECT_EQ(t.scrollback().find("mouse"), std::string::npos) << t.scrollback();

  EXPECT_EQ(saved_row(dir, 5).substr(10, 21), " " + kResistor + "------ ");
  EXPECT_EQ(saved_row(dir, 7).substr(12, 6), "R1 10k");
  const std::string data = read_bytes(dir + "/traxelon.dat");
  ASSERT_EQ(data.size(), 4000u);
  EXPECT_EQ(static_cast<unsigned char>(data[2 * 410]), 0);  // the resistor's reference point
  const auto check = run_traxelon({"check", dir});
  EXPECT_NE(check.out.find("wire end touches nothing"), std::string::npos) << check.out;
}

}  // namespace
}  // namespace traxelon
