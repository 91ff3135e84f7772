// Wires, erasing and typing in a real terminal with real mouse reports and keys: what the echo
// of each step shows before any repaint.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tmux.h"

namespace traxelon {
namespace {

using testing::PaneScreen;
using testing::Tmux;

class WiresE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    TMUX_REQUIRED();
    t_.emplace();
    ASSERT_TRUE(t_->ready());
  }

  // Waits until cells [col, col + n) of `row` show `text`; then they must be in the echo's
  // bright white on blue, as nothing has repainted them.
  void expect_echo(int col, int row, const std::string& text) {
    const int n = static_cast<int>(text.size());
    ASSERT_TRUE(t_->wait_until([&] { return t_->capture().text(col, row, n) == text; }))
        << t_->capture().row(row);
    PaneScreen s = t_->capture();
    for (int c = col; c < col + n; ++c) {
      EXPECT_EQ(s.at(c, row).fg16(), 15) << c;
      EXPECT_EQ(s.at(c, row).bg, 4) << c;
    }
  }

  std::optional<Tmux> t_;
};

TEST_F(WiresE2e, LeftDragDrawsAWireAndARightDragErasesIt) {
  Tmux& t = *t_;
  t.drag(10, 8, 14, 8);  // five cells, four steps
  expect_echo(10, 8, "----");
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{14, 8}; }));
  PaneScreen drawn = t.capture();
  EXPECT_EQ(drawn.text(0, 8, 80), std::string(10, ' ') + "----" + std::string(66, ' '));
  EXPECT_EQ(drawn.at(14, 8).fg16(), 11);  // the cell the drag ended on is untouched

  t.drag(10, 8, 14, 8, Tmux::kButtonRight);
  expect_echo(10, 8, "    ");
  EXPECT_EQ(t.capture().text(0, 8, 80), std::string(80, ' '));
}

TEST_F(WiresE2e, TypedTextAppearsAtTheClickedCell) {
  Tmux& t = *t_;
  t.click(5, 3);
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{5, 3}; }));
  t.send("abc");
  expect_echo(5, 3, "abc");
  EXPECT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{8, 3}; }));
  EXPECT_EQ(t.capture().text(0, 3, 80), std::string(5, ' ') + "abc" + std::string(72, ' '));
}

}  // namespace
}  // namespace traxelon
