// Undo and redo in a real terminal: Ctrl+Z and Ctrl+Y arrive as their codes (not as the
// shell's suspend), take a wire and a placed resistor back and bring them again.
#include <gtest/gtest.h>

#include <string>

#include "menu_bar.h"
#include "tmux.h"

namespace traxelon {
namespace {

using testing::kResistor;
using testing::place_resistor;
using testing::Tmux;

TEST(UndoE2e, CtrlZAndCtrlYTakeBackAndBringAgainWhatWasDrawn) {
  TMUX_REQUIRED();
  Tmux t;
  ASSERT_TRUE(t.ready());
  ASSERT_TRUE(place_resistor(t, 10, 5));
  t.drag(30, 9, 36, 9);
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(30, 9, 6) == "------"; }));

  t.send("\x1a");  // the wire goes
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(30, 9, 6) == "      "; }));
  EXPECT_EQ(t.capture().text(11, 5, 13), kResistor);
  t.send("\x1a");  // then the resistor, and the cursor is back on the cell clicked before it
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(11, 5, 13) == std::string(13, ' '); }));
  EXPECT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{3, 0}; }));
  EXPECT_EQ(t.capture().text(72, 0, 4), "Pick");  // held again; a repaint shows Pick
  t.send("\x19\x19");                             // both come back
  ASSERT_TRUE(t.wait_until([&] {
    return t.capture().text(11, 5, 13) == kResistor && t.capture().text(30, 9, 6) == "------";
  }));
  EXPECT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{36, 9}; }));
  EXPECT_FALSE(t.dead());
}

}  // namespace
}  // namespace traxelon
