// A selection of the page: a set of cells of the picture and the reference points that go with
// them. It is spanned as a rectangle of the drawing area and then takes in, whole, every symbol
// and every label the rectangle reaches into: a symbol cut by the rectangle's edge is selected
// with all its cells, so that it moves, is copied and is erased whole, and its reference point
// with it; a label ("R1 10k", "U1 LM358") is never cut in two.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "page/page.h"
#include "wiring/connectivity.h"

namespace traxelon::region {

// The columns the screen shows and the anchor table covers (0..79); the drawing area is their
// rows 1..24.
constexpr int kAreaColumns = kPositions / kMapRows;

struct Cell {
  int col = 0, row = 0;
  bool operator==(const Cell&) const = default;
};

// The rectangle between two corners, inclusive, in either order.
struct Rect {
  int left = 0, top = 0, right = -1, bottom = -1;
  static Rect spanning(Cell a, Cell b);
  bool empty() const { return right < left || bottom < top; }
  bool contains(int col, int row) const {
    return col >= left && col <= right && row >= top && row <= bottom;
  }
};

// A set of cells of the picture (columns 0..80, rows 0..24).
class CellSet {
 public:
  bool has(int col, int row) const {
    return col >= 0 && col < kMapColumns && row >= 0 && row < kMapRows && bits_[col][row];
  }
  void add(int col, int row) {
    if (col >= 0 && col < kMapColumns && row >= 0 && row < kMapRows) bits_[col][row] = true;
  }
  bool empty() const;
  // The smallest rectangle holding every cell (empty for an empty set).
  Rect bounds() const;
  // The same cells moved by (dx, dy); cells that would leave the picture are dropped.
  CellSet moved(int dx, int dy) const;
  // Calls f(col, row) for each cell, column by column.
  template <typename F>
  void for_each(F f) const {
    for (int col = 0; col < kMapColumns; ++col)
      for (int row = 0; row < kMapRows; ++row)
        if (bits_[col][row]) f(col, row);
  }
  bool operator==(const CellSet&) const = default;

 private:
  std::array<std::array<bool, kMapRows>, kMapColumns> bits_{};
};

// A reference point of the anchor table: its record and its cell.
struct Anchor {
  int16_t record = 0;
  int col = 0, row = 0;
  bool operator==(const Anchor&) const = default;
};

// Whether (col, row) is a cell of a label: a character that is no blank and no code 0, no wire
// and no cell of a symbol standing whole, as circuit/labels.h reads them (with `w` the wiring of
// `page`).
bool is_label_cell(const Page& page, const wiring::Wiring& w, int col, int row);

// The cells of rectangle `rect` (clipped to the drawing area, rows 1..24 and columns 0..79), of
// every symbol that has a cell in it and stands whole in the sheet (wiring::components_of: a
// symbol overdrawn, or reaching past the text file's columns, is ordinary picture cells), and
// of every label on its rows that has a cell in it.
CellSet select(const Page& page, Rect rect);

// The reference points of the drawing area that go with `cells`: a symbol standing whole goes
// with them when all its cells are among them; any other reference point (its symbol overdrawn,
// an empty record) when its own cell is.
std::vector<Anchor> anchors_of(const Page& page, const CellSet& cells);

// How far `cells` with `anchors` may move: the range of dx and dy that keeps every reference
// point on the drawing area and every cell on it (a cell already in the hidden row or column
// goes no further out). `dx` and `dy` are clamped into that range.
void clamp_move(const CellSet& cells, const std::vector<Anchor>& anchors, int& dx, int& dy);

}  // namespace traxelon::region
