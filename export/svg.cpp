#include "export/svg.h"

#include <algorithm>
#include <array>
#include <vector>

#include "display/utf8.h"
#include "export/svg_path.h"
#include "export/text_lines.h"
#include "page/pins.h"
#include "wiring/connectivity.h"

namespace traxelon {

using namespace wiring;

namespace {

// The text's size, at which a glyph of DejaVu Sans Mono (0.602 em wide) is one cell wide, and
// its baseline below the top of its cell.
constexpr const char* kFontSize = "16.61";
constexpr double kBaseline = 15;
constexpr double kNoteBaseline = 14.5;

// The notes' size: four fifths of the drawing's text, so that a value stands apart from the
// labels and leaves room around itself within its cells.
constexpr const char* kNoteFontSize = "13.3";

struct Colours {
  const char* background;
  const char* ink;
  const char* note;
};

Colours colours_of(SvgTheme theme) {
  // The screen theme: the editor's picture attribute, yellow (14) on blue (1), and its values in
  // bright green (10). On paper the values are blue beside the black drawing.
  return theme == SvgTheme::kScreen ? Colours{"#0000aa", "#ffff55", "#55ff55"}
                                    : Colours{"#ffffff", "#000000", "#0050c8"};
}

// The drawing's extent widened to take in each note's cells.
Extent with_notes(Extent extent, const std::vector<SvgNote>& notes) {
  bool any = extent.right > extent.left;
  for (const SvgNote& n : notes) {
    const int line = n.row - kSheetTop, end = n.col + static_cast<int>(n.text.size());
    if (!any) {
      extent = {line, line + 1, n.col, end};
      any = true;
      continue;
    }
    extent.top = std::min(extent.top, line);
    extent.bottom = std::max(extent.bottom, line + 1);
    extent.left = std::min(extent.left, n.col);
    extent.right = std::max(extent.right, end);
  }
  return extent;
}

// Where the cells of the sheet go in the picture: the drawing's extent with a margin of one cell
// all round, (left, top) being the sheet cell in the picture's top-left corner.
class Grid {
 public:
  explicit Grid(const Extent& extent)
      : left_(extent.left - 1),
        top_(kSheetTop + extent.top - 1),
        columns_(extent.right > extent.left ? extent.right - extent.left + 2 : 1),
        rows_(extent.bottom > extent.top ? extent.bottom - extent.top + 2 : 1) {}

  int width() const { return columns_ * kCellWidth; }
  int height() const { return rows_ * kCellHeight; }
  // The edges of a sheet cell, and its centre.
  double left(int col) const { return (col - left_) * kCellWidth; }
  double top(int row) const { return (row - top_) * kCellHeight; }
  double x(int col) const { return left(col) + kCellWidth / 2.0; }
  double y(int row) const { return top(row) + kCellHeight / 2.0; }

 private:
  int left_, top_, columns_, rows_;
};

// The sides a lead end reaches out of its symbol when no wire joins it: the way its lead points.
// None for other cells, and for a box's outline.
using Layer = std::array<std::array<uint8_t, kSheetColumns>, kSheetBottom + 1>;
Layer free_ends(const Wiring& wiring) {
  Layer out{};
  for (const Placement& p : wiring.components()) {
    for (const Pin& pin : pins(p.record)) {
      const int col = p.col + pin.dx, row = p.row + pin.dy;
      if (pin.role == PinRole::kBorder || !in_sheet(col, row) || wiring.joins(col, row) != 0)
        continue;
      out[row][col] |= pin.out_dx < 0   ? kLeft
                       : pin.out_dx > 0 ? kRight
                       : pin.out_dy < 0 ? kUp
                                        : kDown;
    }
  }
  return out;
}

// The wires of the sheet as straight runs: every wire cell's arms and every lead end's joins
// (or, with none, its way out), each half a cell from the centre towards that side, joined into
// the longest lines along each row and each column.
PathData wire_lines(const Wiring& wiring, const Grid& grid) {
  const Layer free = free_ends(wiring);
  auto reaches = [&](int col, int row) {
    return wiring.is_wire(col, row) ? wiring.arms(col, row)
                                    : wiring.joins(col, row) | free[row][col];
  };
  PathData path;
  // Half-cell steps: half 2c is the left (or upper) half of cell c, 2c + 1 the other.
  auto runs = [&](int cells, auto covered, auto emit) {
    int start = -1;
    for (int half = 0; half <= 2 * cells; ++half) {
      const bool on = half < 2 * cells && covered(half);
      if (on && start < 0) start = half;
      if (!on && start >= 0) {
        emit(start, half);
        start = -1;
      }
    }
  };
  for (int row = kSheetTop; row <= kSheetBottom; ++row) {
    runs(
        kSheetColumns,
        [&](int half) { return (reaches(half / 2, row) & (half % 2 == 0 ? kLeft : kRight)) != 0; },
        [&](int from, int to) {
          path.move(grid.left(0) + from * kCellWidth / 2.0, grid.y(row))
              .across(grid.left(0) + to * kCellWidth / 2.0);
        });
  }
  for (int col = 0; col < kSheetColumns; ++col) {
    runs(
        kSheetBottom - kSheetTop + 1,
        [&](int half) {
          return (reaches(col, kSheetTop + half / 2) & (half % 2 == 0 ? kUp : kDown)) != 0;
        },
        [&](int from, int to) {
          path.move(grid.x(col), grid.top(kSheetTop) + from * kCellHeight / 2.0)
              .down(grid.top(kSheetTop) + to * kCellHeight / 2.0);
        });
  }
  return path;
}

void append_escaped(std::string& out, char32_t ch) {
  switch (ch) {
    case U'&':
      out += "&amp;";
      break;
    case U'<':
      out += "&lt;";
      break;
    case U'>':
      out += "&gt;";
      break;
    default:
      append_utf8(out, ch);
  }
}

}  // namespace

std::string export_svg(const Page& page, SvgTheme theme, const std::vector<SvgNote>& notes) {
  const Colours colours = colours_of(theme);
  const GlyphSheet glyphs = glyphs_of(page);
  const Grid grid(with_notes(extent_of(glyphs), notes));
  const Wiring wiring(page);

  SymbolShapes symbols;
  for (const Placement& p : wiring.components())
    draw_symbol(p.record, grid.x(p.col), grid.y(p.row), symbols);
  const PathData wires = wire_lines(wiring, grid);

  const std::string w = std::to_string(grid.width()), h = std::to_string(grid.height());
  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w + "\" height=\"" +
         h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
  svg += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"" + colours.background + "\"/>\n";
  svg += std::string("<g fill=\"none\" stroke=\"") + colours.ink +
         "\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
  if (!wires.empty()) svg += "<path d=\"" + wires.str() + "\"/>\n";
  if (!symbols.lines.empty()) svg += "<path d=\"" + symbols.lines.str() + "\"/>\n";
  svg += "</g>\n";

  svg += std::string("<g fill=\"") + colours.ink + "\">\n";
  if (!symbols.filled.empty()) svg += "<path d=\"" + symbols.filled.str() + "\"/>\n";
  for (int row = kSheetTop; row <= kSheetBottom; ++row)
    for (int col = 0; col < kSheetColumns; ++col)
      if (wiring.is_junction(col, row))
        svg += "<circle cx=\"" + svg_number(grid.x(col)) + "\" cy=\"" + svg_number(grid.y(row)) +
               "\" r=\"3.5\"/>\n";
  svg += "</g>\n";

  // Text: every character that is neither blank nor drawn as a wire or a symbol, each run of them
  // along a row (a label, words one blank apart) in one element, so that it can be searched and
  // selected. At this size a glyph of the monospaced font is one cell wide; textLength holds a
  // font of another width to the cells.
  svg += std::string(
             "<g font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" "
             "font-size=\"") +
         kFontSize + "\" fill=\"" + colours.ink + "\">\n";
  for (int row = kSheetTop; row <= kSheetBottom; ++row) {
    auto is_text = [&](int col) {
      return col < kSheetColumns && glyphs[row - kSheetTop][col] != U' ' &&
             wiring.arms(col, row) == kNoSides && wiring.component_at(col, row) < 0;
    };
    auto is_blank = [&](int col) {
      return col < kSheetColumns && glyphs[row - kSheetTop][col] == U' ';
    };
    for (int col = 0; col < kSheetColumns; ++col) {
      if (!is_text(col)) continue;
      int end = col + 1;  // one past the run's last character
      while (is_text(end) || (is_blank(end) && is_text(end + 1))) end += is_text(end) ? 1 : 2;
      svg += "<text x=\"" + svg_number(grid.left(col)) + "\" y=\"" +
             svg_number(grid.top(row) + kBaseline) + "\" textLength=\"" +
             std::to_string((end - col) * kCellWidth) + "\">";
      for (int c = col; c < end; ++c) append_escaped(svg, glyphs[row - kSheetTop][c]);
      svg += "</text>\n";
      col = end;
    }
  }
  svg += "</g>\n";
  if (!notes.empty()) {
    // Centred in the height of their cells.
    svg += std::string(
               "<g font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" "
               "font-size=\"") +
           kNoteFontSize + "\" fill=\"" + colours.note + "\">\n";
    for (const SvgNote& n : notes) {
      svg += "<text x=\"" + svg_number(grid.left(n.col)) + "\" y=\"" +
             svg_number(grid.top(n.row) + kNoteBaseline) + "\">";
      for (char ch : n.text) append_escaped(svg, static_cast<unsigned char>(ch));
      svg += "</text>\n";
    }
    svg += "</g>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace traxelon
