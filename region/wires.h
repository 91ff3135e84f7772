// The wires that cross the edge of a selection when it moves: each is stretched (or shortened)
// by straight runs, with a + at each corner, so that it still reaches what it reached, and the
// move is kept only when the wiring traced afterwards says so.
//
// A crossing is a pair of neighbouring cells that the wiring joins (wiring/joins.h), one in the
// selection and one outside it. After the move the cell inside stands elsewhere; the wire outside
// is followed back from the edge along its plain run (cells that join exactly two neighbours),
// and from a cell of that run an L of new wire, over blank cells only, reaches the cell beside the
// moved one on the side the wire came from. The part of the run that the new wire makes
// unneeded is blanked. The nearest cell of the run that gives such an L is taken, crossing by
// crossing, going back to an earlier crossing's next choice where a later one finds no way;
// each new piece must join exactly its own neighbours in the traced wiring. A net label beside
// a wire end across the edge is kept beside it the same way.
//
// Then the whole page is checked: every join between two cells that did not move and were not
// written, and every join between two cells that moved together, is what it was. A move that
// would leave a crossing unreached, or join or part anything else, is not made.
#pragma once

#include "page/page.h"
#include "region/selection.h"

namespace traxelon::region {

// `after` is `before` with `cells` moved by (dx, dy) (their old place blank where nothing moved
// onto it) and their reference points moved with them. Adds the runs that keep every crossing
// of the edge attached. Returns false, with `after` as it came, when that cannot be done without
// changing some other join of the wiring.
bool keep_wires_attached(const Page& before, Page& after, const CellSet& cells, int dx, int dy);

}  // namespace traxelon::region
