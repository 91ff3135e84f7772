// Two pages compared field by field, for a test to say which fields differ: the first few
// differences named, or an empty string when the pages are the same.
#pragma once

#include <string>

#include "page/page.h"

namespace traxelon::testing {

enum class Fields {
  kDrawing,  // the picture with its hidden row and column, the anchors, the hand, the text position
  kAll,      // and the mouse cells, the last click, the last key and the drag character
};

inline std::string differences(const Page& a, const Page& b, Fields fields = Fields::kDrawing) {
  std::string out;
  int shown = 0;
  auto note = [&](const std::string& what, int from, int to) {
    if (from != to && shown++ < 6)
      out += what + ": " + std::to_string(from) + " vs " + std::to_string(to) + "\n";
  };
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
  note("x", a.x, b.x);
  note("y", a.y, b.y);
  if (fields == Fields::kAll) {
    note("xmouse", a.xmouse, b.xmouse);
    note("ymouse", a.ymouse, b.ymouse);
    note("xstart", a.xstart, b.xstart);
    note("ystart", a.ystart, b.ystart);
    note("position", a.position, b.position);
    note("character", a.character, b.character);
    note("c", a.c, b.c);
    note("k", a.k, b.k);
  }
  return out;
}

}  // namespace traxelon::testing
