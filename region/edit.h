// What can be done with a selection (region/selection.h): move it with its reference points and
// its wires, copy it and paste the copy, erase it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "page/page.h"
#include "region/selection.h"

namespace traxelon::region {

enum class MoveOutcome {
  kMoved,
  kAtEdge,      // the drawing area's edge leaves no room that way
  kWiresBreak,  // a wire across the edge could not stay attached without changing other joins
};

// Moves `cells` by (dx, dy), clamped so that everything stays on the drawing area (dx and dy
// are changed to the move made): the cells to their new place (opaque: blanks included), their
// old place blank where nothing came, their reference points with them, and every wire that
// crossed the selection's edge stretched or shortened to reach it still (region/wires.h).
// `cells` becomes the selection where it went. Nothing changes unless kMoved.
MoveOutcome move(Page& page, CellSet& cells, int& dx, int& dy);

// A copy of a selection's cells and of its reference points, where they were.
struct Clipboard {
  std::vector<std::pair<Cell, int16_t>> cells;
  std::vector<Anchor> anchors;
  bool empty() const { return cells.empty(); }
};

Clipboard copy(const Page& page, const CellSet& cells);

// Pastes `clip` with the top left of its cells at (col, row), or as near as the drawing area
// allows: its cells over what is there, blanks included, and its reference points, each
// replacing the one registered at its cell. Returns the cells pasted.
CellSet paste(Page& page, const Clipboard& clip, int col, int row);

// Blanks the cells and clears the reference points that go with them.
void erase(Page& page, const CellSet& cells);

}  // namespace traxelon::region
