#include "circuit/look_alikes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <tuple>

#include "wiring/sheet.h"

namespace traxelon::circuit {

namespace {

// A piece of a symbol as rows of cells: a character stands for itself, a blank for any cell, a
// dot for a cell that is no wire (so that a capacitor's plates, or a ground's bars, are not runs
// of wire). Where one shape holds another (a transformer's windings are an inductor's loops),
// the larger comes first, as the first that fits a piece names it.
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
    {"a transformer", {")||(", ")||("}},
    {"an inductor", {"O_O"}},
    {"an inductor", {")", ")", ")"}},
    {"an inductor", {"(", "(", "("}},
    {"a ground symbol", {"  |  ", "-----", ".---.", " .-. "}},
    {"a voltage source", {"( + )"}},
    {"a voltage source", {"( ~ )"}},
    {"a current source", {"( ^ )", "( | )"}},
    {"a current source", {"( | )", "( v )"}},
    {"a switch", {"o/  o"}},
    {"a MOSFET", {"||<"}},
    {"a MOSFET", {"||>"}},
};

// The first cell of a shape that holds a character of its own: where a place is ruled out
// fastest, since most cells of a picture hold none of a shape's characters.
struct Anchor {
  int dx = 0, dy = 0;
  uint8_t code = 0;
};

const std::array<Anchor, std::size(kShapes)>& anchors() {
  static const std::array<Anchor, std::size(kShapes)> all = [] {
    std::array<Anchor, std::size(kShapes)> a{};
    for (size_t i = 0; i < std::size(kShapes); ++i) {
      const Shape& shape = kShapes[i];
      for (size_t dy = 0, done = 0; dy < shape.rows.size() && !done; ++dy)
        for (size_t dx = 0; dx < shape.rows[dy].size() && !done; ++dx)
          if (const char c = shape.rows[dy][dx]; c != ' ' && c != '.') {
            a[i] = {int(dx), int(dy), static_cast<uint8_t>(c)};
            done = 1;
          }
    }
    return a;
  }();
  return all;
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
  std::vector<LookAlike> found;
  // A shape's corner may lie off the sheet, where only its blanks and dots fall.
  for (int row = kSheetTop - 2; row <= kSheetBottom; ++row) {
    for (int col = -2; col < kSheetColumns; ++col) {
      for (size_t i = 0; i < std::size(kShapes); ++i) {
        const Shape& shape = kShapes[i];
        const Anchor& anchor = anchors()[i];
        if (sheet_code(page, col + anchor.dx, row + anchor.dy) != anchor.code) continue;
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
