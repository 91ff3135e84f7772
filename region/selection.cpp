/*
 * Turns a rectangle into a set of cells and finds the reference points that belong to it. select
 * fills the clipped rectangle, then reads the page's wiring to add the symbols and labels it
 * touches. anchors_of derives the anchors afresh from cells and page, so no link between them is
 * stored. clamp_move weighs both, since a reference point can lie outside the selected cells.
 */
#include "region/selection.h"

#include <algorithm>

#include "wiring/components.h"

namespace traxelon::region {

Rect Rect::spanning(Cell a, Cell b) {
  return {std::min(a.col, b.col), std::min(a.row, b.row), std::max(a.col, b.col),
          std::max(a.row, b.row)};
}

bool CellSet::empty() const {
  for (const auto& column : bits_)
    for (bool bit : column)
      if (bit) return false;
  return true;
}

Rect CellSet::bounds() const {
  // Starts inside out, so the first cell sets all four sides and an empty set returns left 81,
  // right -1, which Rect::empty recognises.
  Rect r{kMapColumns, kMapRows, -1, -1};
  for_each([&](int col, int row) {
    r.left = std::min(r.left, col);
    r.top = std::min(r.top, row);
    r.right = std::max(r.right, col);
    r.bottom = std::max(r.bottom, row);
  });
  return r;
}

CellSet CellSet::moved(int dx, int dy) const {
  CellSet out;
  for_each([&](int col, int row) { out.add(col + dx, row + dy); });
  return out;
}

namespace {

bool has_cell_in(const wiring::Placement& p, const Rect& rect) {
  bool in = false;
  wiring::for_each_symbol_cell(p.record, p.col, p.row,
                               [&](int c, int r, uint8_t) { in = in || rect.contains(c, r); });
  return in;
}

// The labels the rectangle reaches into, whole: on each of its rows, every run of text (cells
// that are no blank, no wire and no symbol's, its words apart by single blanks, as
// circuit/labels.h reads them) that has a cell in it.
void add_labels(const Page& page, const wiring::Wiring& w, const Rect& rect, CellSet& cells) {
  auto text = [&](int col, int row) { return is_label_cell(page, w, col, row); };
  for (int row = rect.top; row <= rect.bottom; ++row) {
    // Scans from column 0, not rect.left, so that a label starting outside the rectangle is still
    // found from its first character.
    for (int col = 0; col < kMapColumns;) {
      if (!text(col, row)) {
        ++col;
        continue;
      }
      int last = col;
      for (;;) {
        // One blank is bridged when text follows it, as in "R1 10k"; two blanks in a row end the
        // run.
        if (last + 1 < kMapColumns && text(last + 1, row))
          last += 1;
        else if (last + 2 < kMapColumns && page.map[last + 1][row] == ' ' && text(last + 2, row))
          last += 2;
        else
          break;
      }
      if (last >= rect.left && col <= rect.right)
        for (int c = col; c <= last; ++c) cells.add(c, row);
      col = last + 1;
    }
  }
}

}  // namespace

bool is_label_cell(const Page& page, const wiring::Wiring& w, int col, int row) {
  const int16_t code = page.map[col][row];
  return code != ' ' && code != 0 && !w.is_wire(col, row) && w.component_at(col, row) < 0;
}

CellSet select(const Page& page, Rect rect) {
  rect.left = std::max(rect.left, 0);
  rect.top = std::max(rect.top, 1);
  rect.right = std::min(rect.right, kAreaColumns - 1);
  rect.bottom = std::min(rect.bottom, kMapRows - 1);
  CellSet cells;
  for (int col = rect.left; col <= rect.right; ++col)
    for (int row = rect.top; row <= rect.bottom; ++row) cells.add(col, row);
  if (rect.empty()) return cells;
  const wiring::Wiring w(page);
  for (const wiring::Placement& p : w.components()) {
    // Tested against the rectangle, not the growing set, so a symbol taken in does not pull in its
    // neighbours.
    if (!has_cell_in(p, rect)) continue;
    wiring::for_each_symbol_cell(p.record, p.col, p.row,
                                 [&](int c, int r, uint8_t) { cells.add(c, r); });
  }
  add_labels(page, w, rect, cells);
  return cells;
}

std::vector<Anchor> anchors_of(const Page& page, const CellSet& cells) {
  std::vector<Anchor> found;
  for (int p = kAreaColumns; p < kPositions; ++p) {
    const int16_t entry = page.occupied[p];
    if (!is_record(entry)) continue;
    const int col = p % kAreaColumns, row = p / kAreaColumns;
    bool goes = cells.has(col, row);
    // For a whole symbol the test on the anchor's own cell is dropped: goes restarts as true and
    // turns false if a symbol cell is outside the set.
    if (wiring::symbol_appears(page, entry, col, row)) {
      goes = true;
      wiring::for_each_symbol_cell(entry, col, row,
                                   [&](int c, int r, uint8_t) { goes = goes && cells.has(c, r); });
    }
    if (goes) found.push_back({entry, col, row});
  }
  return found;
}

void clamp_move(const CellSet& cells, const std::vector<Anchor>& anchors, int& dx, int& dy) {
  int lo_x = -kAreaColumns, hi_x = kAreaColumns, lo_y = -kMapRows, hi_y = kMapRows;
  // Each limit leaves room for no movement: a cell in row 5 allows dy down to 1 - 5 = -4, but one
  // in row 0 gives 1, cut to 0, so it is not forced down.
  auto keep = [&](int col, int row, int last_col, int first_row) {
    lo_x = std::max(lo_x, -col);
    lo_y = std::max(lo_y, std::min(0, first_row - row));
    hi_x = std::min(hi_x, std::max(0, last_col - col));
    hi_y = std::min(hi_y, kMapRows - 1 - row);
  };
  cells.for_each([&](int col, int row) { keep(col, row, kAreaColumns - 1, 1); });
  for (const Anchor& a : anchors) keep(a.col, a.row, kAreaColumns - 1, 1);
  // std::clamp needs a lower bound no greater than the upper; keeping 0 inside both ranges ensures
  // that.
  dx = std::clamp(dx, std::min(lo_x, 0), std::max(hi_x, 0));
  dy = std::clamp(dy, std::min(lo_y, 0), std::max(hi_y, 0));
}

}  // namespace traxelon::region
