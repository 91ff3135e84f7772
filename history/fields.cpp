/*
 * Gives one flat numbering to the page's arrays and single values, so that code can read or set a
 * field by index, and compares pages while ignoring x and y.
 */
#include "history/fields.h"

namespace traxelon {

int16_t& field(Page& page, int index) {
  // With 25 rows, index 30 is map[1][5].
  if (index < kAnchorFields) return page.map[index / kMapRows][index % kMapRows];
  if (index < kSwapFields) return page.occupied[index - kAnchorFields];
  if (index < kXField) return page.swap[index - kSwapFields];
  switch (index - kXField) {
    case 0:
      return page.x;
    case 1:
      return page.y;
    case 2:
      return page.pick;
    case 3:
      return page.object;
    default:
      return page.total;
  }
}

bool differs_beyond_position(const Page& a, const Page& b) {
  return a.map != b.map || a.occupied != b.occupied || a.swap != b.swap || a.pick != b.pick ||
         a.object != b.object || a.total != b.total;
}

}  // namespace traxelon
