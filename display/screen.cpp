#include "display/screen.h"

#include <string_view>

#include "display/menu_bar.h"
#include "page/menu_sets.h"

namespace traxelon {

namespace {

constexpr std::array<int16_t, 160> make_template() {
  std::array<int16_t, 160> pairs{};
  for (int i = 0; i < 80; ++i) {
    pairs[2 * i] = static_cast<int16_t>(i);
    pairs[2 * i + 1] = menu_bar::glyph(menu_bar::kTemplate[i]);
  }
  return pairs;
}

}  // namespace

const std::array<int16_t, 160> odd = make_template();

namespace {

// Where the second set is shown, the menu bar says so at the end of the row, after the flag.
constexpr std::string_view kSecondSetMark = "#2";
constexpr int kSecondSetMarkCell = kColumns - static_cast<int>(kSecondSetMark.size());
static_assert(kSecondSetMarkCell == 78);

// The second set over the letters of the first: its letters and glyphs, every other cell of
// the letters blank, and the mark.
void paint_second_set(Display& address, uint16_t colour) {
  for (int cell = kMenuLetterFirst; cell <= kMenuLetterLast; ++cell)
    address.at(cell, 0) = static_cast<uint16_t>(' ' | colour);
  for (int i = 0; i < static_cast<int>(kSecondSet.size()); ++i) {
    const int cell = second_set_cell(i);
    address.at(cell, 0) = static_cast<uint16_t>(kSecondSet[i].letter | colour);
    address.at(cell + 1, 0) = static_cast<uint16_t>(kSecondSet[i].glyph | colour);
  }
  for (size_t i = 0; i < kSecondSetMark.size(); ++i)
    address.at(kSecondSetMarkCell + static_cast<int>(i), 0) =
        static_cast<uint16_t>(kSecondSetMark[i] | colour);
}

}  // namespace

void screen(const Page& page, Console& con) {
  const uint16_t color = 0x1E00;   // yellow on blue: the picture
  const uint16_t color1 = 0x6000;  // black on brown: the menu bar
  Display& address = con.display();
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column)
      address.at(column, row) = static_cast<uint16_t>(page.map[column][row] | color);
  for (int i = 0; i < 160; i += 2)
    address.at(odd[i], 0) = static_cast<uint16_t>(odd[i + 1] | color1);
  if (page.menu != 0) paint_second_set(address, color1);
  if (page.pick == 1) {
    con.gotoxy(menu_bar::kPick.first + 1, 1);  // over the Pick flag
    con.cprintf("Place");
  }
}

}  // namespace traxelon
