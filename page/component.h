// The symbol library: 31 records of 85 values. Entry 0 of a record is its length L, 1 + 3 x the
// number of cells (0 for an empty slot); entries 1..L-1 are the cells as (character, dx, dy)
// relative to the reference point; entries L..84 are 0. Records 0..15 are offered on the menu
// bar, records 16..26 in its second set (page/menu_sets.h), records 27..30 are empty.
#pragma once

#include <array>
#include <cstdint>

#include "page/page.h"

namespace traxelon {

using Record = std::array<int16_t, kRecordLength>;

extern const std::array<Record, kRecords> component;

}  // namespace traxelon
