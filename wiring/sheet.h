// The part of the page that the text file stores and every export shows: drawing rows 1..24,
// columns 0..74. Wiring is traced there only; a cell outside it counts as blank. Cells keep the
// page's coordinates (column, row).
#pragma once

#include <cstdint>

#include "page/page.h"

namespace traxelon::wiring {

constexpr int kSheetTop = 1, kSheetBottom = 24;
constexpr int kSheetColumns = 75;                      // columns 0..74
constexpr int kAnchorColumns = kPositions / kMapRows;  // cells per row of the anchor table

constexpr bool in_sheet(int col, int row) {
  return col >= 0 && col < kSheetColumns && row >= kSheetTop && row <= kSheetBottom;
}

// The character code of a cell of the sheet (0..255), 32 outside it.
inline uint8_t sheet_code(const Page& page, int col, int row) {
  return in_sheet(col, row) ? static_cast<uint8_t>(page.map[col][row] & 0xFF) : 32;
}

// The four neighbours of a cell, as bits so that a set of them fits one byte.
enum Side : uint8_t { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };
constexpr uint8_t kNoSides = 0, kAllSides = kLeft | kRight | kUp | kDown;
constexpr uint8_t kAcross = kLeft | kRight, kAlong = kUp | kDown;
constexpr Side kSides[4] = {kLeft, kRight, kUp, kDown};

constexpr Side opposite(Side side) {
  switch (side) {
    case kLeft:
      return kRight;
    case kRight:
      return kLeft;
    case kUp:
      return kDown;
    default:
      return kUp;
  }
}
constexpr int step_col(Side side) {
  return side == kLeft ? -1 : side == kRight ? 1 : 0;
}
constexpr int step_row(Side side) {
  return side == kUp ? -1 : side == kDown ? 1 : 0;
}

}  // namespace traxelon::wiring
