#include "circuit/look_alikes.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>
#include <tuple>

#include "wiring/sheet.h"

namespace traxelon::circuit {

namespace {

// A piece of a symbol as rows of cells: a character stands for itself, a blank for any cell, a
// dot for a cell that is no wire (so that a capacitor's plates are not two runs of wire).
struct Shape {
  const char* what;
  std::vector<std::string_view> rows;
};

const Shape kShapes[] = {
    {"a resistor", {"\\/\\"}},
    {"a resistor", {"/\\/"}},
    {"a resistor", {"\\", "/", "\\"}},
    {"a resistor", {"/", "\\", "/"}},
    {"a capacitor", {" . . ", "-| |-", " . . "}},
    {"a capacitor", {"  |  ", ".---.", ".---."}},
    {"a capacitor", {".---.", ".---.", "  |  "}},
    {"a diode", {"|<"}},
    {"a diode", {">|"}},
    {"a diode", {".---.", "  ^  "}},
    {"a diode", {"  v  ", ".---."}},
    {"an inductor", {"O_O"}},
    {"an inductor", {")", ")", ")"}},
    {"an inductor", {"(", "(", "("}},
};

// The first character of each shape that stands for itself, and where: most cells differ from
// it, and the shape is tried there no further.
struct First {
  int dx = 0, dy = 0;
  uint8_t code = 0;
};
First first_character(const Shape& shape) {
  for (size_t dy = 0; dy < shape.rows.size(); ++dy)
    for (size_t dx = 0; dx < shape.rows[dy].size(); ++dx)
      if (shape.rows[dy][dx] != ' ' && shape.rows[dy][dx] != '.')
        return {int(dx), int(dy), static_cast<uint8_t>(shape.rows[dy][dx])};
  return {};
}

}  // namespace

std::vector<LookAlike> find_look_alikes(
    const Page& page, const wiring::Wiring& wiring,
    const std::array<std::array<bool, kMapColumns>, kMapRows>& skip) {
  using namespace wiring;
  std::array<std::array<bool, kMapColumns>, kMapRows> seen{};  // cells of pieces found
  auto near_seen = [&](int col, int row) {
    for (int r = row - 1; r <= row + 1; ++r)
      for (int c = col - 1; c <= col + 1; ++c)
        if (in_sheet(c, r) && seen[r][c]) return true;
    return false;
  };
  static const auto firsts = [] {
    std::array<First, std::size(kShapes)> all;
    for (size_t k = 0; k < all.size(); ++k) all[k] = first_character(kShapes[k]);
    return all;
  }();
  std::vector<LookAlike> found;
  // A shape's corner may lie off the sheet, where only its blanks and dots fall.
  for (int row = kSheetTop - 2; row <= kSheetBottom; ++row) {
    for (int col = -2; col < kSheetColumns; ++col) {
      for (size_t k = 0; k < std::size(kShapes); ++k) {
        const Shape& shape = kShapes[k];
        if (sheet_code(page, col + firsts[k].dx, row + firsts[k].dy) != firsts[k].code) continue;
        bool fits = true;
        for (size_t dy = 0; dy < shape.rows.size() && fits; ++dy) {
          for (size_t dx = 0; dx < shape.rows[dy].size() && fits; ++dx) {
            const char want = shape.rows[dy][dx];
            const int c = col + int(dx), r = row + int(dy);
            if (want == ' ') continue;
            if (want == '.') {
              fits = !wiring.is_wire(c, r);
              continue;
            }
            fits = in_sheet(c, r) && !skip[r][c] && wiring.component_at(c, r) < 0 &&
                   sheet_code(page, c, r) == static_cast<uint8_t>(want);
          }
        }
        if (!fits) continue;
        // One finding for a piece, however many shapes fit in it.
        LookAlike piece{kSheetColumns, kSheetBottom + 1, shape.what};
        bool fresh = true;
        for (size_t dy = 0; dy < shape.rows.size(); ++dy) {
          for (size_t dx = 0; dx < shape.rows[dy].size(); ++dx) {
            if (shape.rows[dy][dx] == ' ' || shape.rows[dy][dx] == '.') continue;
            const int c = col + int(dx), r = row + int(dy);
            fresh = fresh && !near_seen(c, r);
            if (std::tie(r, c) < std::tie(piece.row, piece.col)) piece.row = r, piece.col = c;
          }
        }
        for (size_t dy = 0; dy < shape.rows.size(); ++dy)
          for (size_t dx = 0; dx < shape.rows[dy].size(); ++dx)
            if (shape.rows[dy][dx] != ' ' && shape.rows[dy][dx] != '.')
              seen[row + int(dy)][col + int(dx)] = true;
        if (fresh) found.push_back(piece);
      }
    }
  }
  std::sort(found.begin(), found.end(), [](const LookAlike& a, const LookAlike& b) {
    return std::tie(a.row, a.col) < std::tie(b.row, b.col);
  });
  return found;
}

}  // namespace traxelon::circuit
