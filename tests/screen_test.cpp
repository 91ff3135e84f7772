/*
 * Paints a Page through screen() onto a scripted console and reads back each cell as one word,
 * attribute in the high byte and character code in the low: 0x1E61 is 'a' in attribute 0x1E.
 */
#include "display/screen.h"

#include <gtest/gtest.h>

#include "display/scripted.h"
#include "menu_bar.h"

namespace traxelon {
namespace {

using testing::kMenuBarCodes;

struct ScreenTest : ::testing::Test {
  ScreenTest() {
    con.textcolor(15);
    con.textbackground(1);
    init_page(page);
  }
  // Must stay above con, which is built from it, as members are initialised in declaration order.
  ScriptedBackend backend;
  Console con{backend};
  Page page;
};

TEST_F(ScreenTest, MenuBarCellByCellInBlackOnBrown) {
  page.map[3][0] = 'X';  // the hidden row never shows
  screen(page, con);
  for (int col = 0; col < kColumns; ++col) {
    // Without the cast, a code above 127 in a signed char would sign-extend and overwrite the
    // attribute byte.
    EXPECT_EQ(con.display().at(col, 0), 0x6000 | static_cast<uint8_t>(kMenuBarCodes[col]))
        << "cell " << col;
  }
}

TEST_F(ScreenTest, PictureInYellowOnBlueWithColumn80Hidden) {
  page.map[0][1] = 'a';
  page.map[79][24] = 0;
  page.map[80][5] = 'h';
  page.map[10][10] = 0xDB;
  con.gotoxy(7, 9);
  screen(page, con);
  EXPECT_EQ(con.display().at(0, 1), 0x1E61);
  EXPECT_EQ(con.display().at(79, 24), 0x1E00);  // code 0 shows as a blank cell
  EXPECT_EQ(con.display().at(10, 10), 0x1EDB);
  EXPECT_EQ(con.display().at(79, 5), 0x1E20);
  EXPECT_EQ(con.display().cursor_col, 7);  // the repaint leaves the cursor alone
  EXPECT_EQ(con.display().cursor_row, 9);
}

TEST_F(ScreenTest, PlaceFlagOnlyRightAfterAPickUp) {
  for (int pick : {0, 2}) {
    page.pick = static_cast<int16_t>(pick);
    screen(page, con);
    EXPECT_EQ(con.display().at(72, 0), 0x6000 | 'P') << pick;
  }
  page.pick = 1;
  screen(page, con);
  const char* flag = "Place";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(con.display().at(72 + i, 0), 0x1F00 | flag[i]);
  EXPECT_EQ(con.display().at(77, 0), 0x6020);
  // Cursor positions count from 1 and cells from 0: the flag fills cells 72 to 76, so column 78 is
  // cell 77, just past it.
  EXPECT_EQ(con.display().cursor_col, 78);
  EXPECT_EQ(con.display().cursor_row, 1);
}

}  // namespace
}  // namespace traxelon
