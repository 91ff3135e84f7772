/*
 * Resolves a click to a record: the second set overrides only the letter cells, elsewhere the
 * anchor table answers.
 */
#include "page/menu_sets.h"

namespace traxelon {

int16_t offered_at(const Page& page, int position) {
  if (page.menu == 0 || position < kMenuLetterFirst || position > kMenuLetterLast)
    return page.occupied[position];
  for (int i = 0; i < static_cast<int>(kSecondSet.size()); ++i)
    if (position == second_set_cell(i)) return kSecondSet[i].record;
  return kNoAnchor;
}

}  // namespace traxelon
