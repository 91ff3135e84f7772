/*
 * Moves, copies, pastes and erases a selection, taking its reference points from anchors_of. A
 * move is built on a copy of the page and written back only when the wires hold, while paste and
 * erase change the page directly. A clipboard keeps absolute cells, so paste works out its own
 * offset.
 */
#include "region/edit.h"

#include "region/wires.h"

namespace traxelon::region {

namespace {

constexpr int16_t kBlank = ' ';

}  // namespace

MoveOutcome move(Page& page, CellSet& cells, int& dx, int& dy) {
  const std::vector<Anchor> anchors = anchors_of(page, cells);
  clamp_move(cells, anchors, dx, dy);
  if (dx == 0 && dy == 0) return MoveOutcome::kAtEdge;
  Page after = page;
  cells.for_each([&](int col, int row) { after.map[col][row] = kBlank; });
  cells.for_each([&](int col, int row) { after.map[col + dx][row + dy] = page.map[col][row]; });
  // Every old entry is cleared before any new one is written: with anchors at columns 10 and 11
  // moved by 1, clearing in turn would wipe the entry just written at 11.
  for (const Anchor& a : anchors) after.occupied[cell_position(a.col, a.row)] = kNoAnchor;
  for (const Anchor& a : anchors) after.occupied[cell_position(a.col + dx, a.row + dy)] = a.record;
  if (!keep_wires_attached(page, after, cells, dx, dy)) return MoveOutcome::kWiresBreak;
  page.map = after.map;
  page.occupied = after.occupied;
  cells = cells.moved(dx, dy);
  return MoveOutcome::kMoved;
}

Clipboard copy(const Page& page, const CellSet& cells) {
  Clipboard clip;
  cells.for_each([&](int col, int row) { clip.cells.push_back({{col, row}, page.map[col][row]}); });
  clip.anchors = anchors_of(page, cells);
  return clip;
}

CellSet paste(Page& page, const Clipboard& clip, int col, int row) {
  CellSet from;
  for (const auto& [cell, code] : clip.cells) from.add(cell.col, cell.row);
  const Rect bounds = from.bounds();
  int dx = col - bounds.left, dy = row - bounds.top;
  clamp_move(from, clip.anchors, dx, dy);
  for (const auto& [cell, code] : clip.cells) page.map[cell.col + dx][cell.row + dy] = code;
  for (const Anchor& a : clip.anchors)
    page.occupied[cell_position(a.col + dx, a.row + dy)] = a.record;
  return from.moved(dx, dy);
}

void erase(Page& page, const CellSet& cells) {
  // Anchors are looked up while the picture is intact, because anchors_of checks whether each
  // symbol still stands there.
  for (const Anchor& a : anchors_of(page, cells))
    page.occupied[cell_position(a.col, a.row)] = kNoAnchor;
  cells.for_each([&](int col, int row) { page.map[col][row] = kBlank; });
}

}  // namespace traxelon::region
