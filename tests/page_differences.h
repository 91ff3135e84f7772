// Two pages compared field by field, for a test to say which fields differ: the first few
// differences named, or an empty string when the pages are the same in the fields asked for.
#pragma once

#include <string>

#include "page/page.h"

namespace traxelon::testing {

// Groups of the page's fields, combined with |.
enum class Fields : unsigned {
  kPicture = 1,       // the picture with its hidden row and column, the anchors, the hand
  kTextPosition = 2,  // x and y
  kMouse = 4,         // the mouse cells and the last click
  kKeys = 8,          // the last key, whether one came, and the drag character
  kDrawing = kPicture | kTextPosition,
  kAll = kPicture | kTextPosition | kMouse | kKeys,
};
constexpr Fields operator|(Fields a, Fields b) {
  return static_cast<Fields>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool has(Fields set, Fields group) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(group)) != 0;
}

inline std::string differences(const Page& a, const Page& b, Fields fields = Fields::kDrawing) {
  std::string out;
  int shown = 0;
  auto note = [&](const std::string& what, int from, int to) {
    if (from != to && shown++ < 6)
      out += what + ": " + std::to_string(from) + " vs " + std::to_string(to) + "\n";
  };
  if (has(fields, Fields::kPicture)) {
    for (int col = 0; col < kMapColumns; ++col)
      for (int row = 0; row < kMapRows; ++row)
        note("map[" + std::to_string(col) + "][" + std::to_string(row) + "]", a.map[col][row],
             b.map[col][row]);
    for (int p = 0; p < kPositions; ++p)
      note("occupied[" + std::to_string(p) + "]", a.occupied[p], b.occupied[p]);
    for (int i = 0; i < kRecordLength; ++i)
      note("swap[" + std::to_string(i) + "]", a.swap[i], b.swap[i]);
    note("pick", a.pick, b.pick);
    note("object", a.object, b.object);
    note("total", a.total, b.total);
  }
  if (has(fields, Fields::kTextPosition)) {
    note("x", a.x, b.x);
    note("y", a.y, b.y);
  }
  if (has(fields, Fields::kMouse)) {
    note("xmouse", a.xmouse, b.xmouse);
    note("ymouse", a.ymouse, b.ymouse);
    note("xstart", a.xstart, b.xstart);
    note("ystart", a.ystart, b.ystart);
    note("position", a.position, b.position);
  }
  if (has(fields, Fields::kKeys)) {
    note("character", a.character, b.character);
    note("c", a.c, b.c);
    note("k", a.k, b.k);
  }
  return out;
}

}  // namespace traxelon::testing
