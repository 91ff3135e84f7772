#include "page/pickup.h"

#include "display/screen.h"
#include "page/component.h"
#include "page/menu_sets.h"

namespace traxelon {

namespace {

// Calls f(column, row, character) for each cell of the held component, in stored order, that
// lies inside the picture (columns 0..80, rows 0..24). Near an edge a component reaches past
// the page; those cells are skipped, so nothing outside the picture is read or written.
template <typename F>
void for_each_held_cell(const Page& page, F f) {
  for (int i = 1; i < page.total; i += 3) {
    const int column = page.x + page.swap[i + 1];
    const int row = page.y + page.swap[i + 2];
    if (column < 0 || column >= kMapColumns || row < 0 || row >= kMapRows) continue;
    f(column, row, page.swap[i]);
  }
}

}  // namespace

void pickup(Page& page, Console& con) {
  // On the menu bar row the letter shown there; on the page the anchor table's entry.
  const int16_t entry = offered_at(page, page.position);
  if (!is_record(entry)) return;  // no reference point here (255, or any value outside 0..30)
  if (page.pick != 0) return;     // a component is already held

  const Record& record = component[entry];
  page.total = record[0];
  for (int i = 1; i < page.total; ++i) page.swap[i] = record[i];
  page.object = entry;

  // From the page the component moves: blank its cells and forget its reference point. A menu
  // bar anchor stays, so the menu hands out any number of copies.
  if (page.position >= 80) {
    for_each_held_cell(page, [&](int column, int row, int16_t) { page.map[column][row] = 32; });
    page.occupied[page.position] = kNoAnchor;
  }
  page.pick = 1;
  screen(page, con);
}

void place(Page& page, Console& con) {
  if (page.pick != 2) return;
  if (page.y <= 0) return;  // nothing is placed on the menu bar row

  for_each_held_cell(
      page, [&](int column, int row, int16_t character) { page.map[column][row] = character; });
  page.occupied[page.position] = page.object;
  page.pick = 0;
  screen(page, con);
}

}  // namespace traxelon
