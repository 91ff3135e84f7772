#include "export/svg.h"

#include <algorithm>
#include <vector>

#include "export/svg_path.h"
#include "export/text_lines.h"
#include "wiring/connectivity.h"

namespace traxelon {

using namespace wiring;

namespace {

struct Colours {
  const char* background;
  const char* ink;
};

Colours colours_of(SvgTheme theme) {
  // The screen theme: the editor's picture attribute, yellow (14) on blue (1).
  return theme == SvgTheme::kScreen ? Colours{"#0000aa", "#ffff55"} : Colours{"#ffffff", "#000000"};
}

// Pixel centre of a sheet cell.
double centre_x(int col) {
  return col * kCellWidth + kCellWidth / 2.0;
}
double centre_y(int row) {
  return (row - kSheetTop) * kCellHeight + kCellHeight / 2.0;
}

// The wires of the sheet as straight runs: every wire cell's arms and every lead end's joins,
// each half a cell from the centre towards that side, joined into the longest lines along each
// row and each column.
PathData wire_lines(const Wiring& wiring) {
  auto reaches = [&](int col, int row) {
    return wiring.is_wire(col, row) ? wiring.arms(col, row) : wiring.joins(col, row);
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
          path.move(from * kCellWidth / 2.0, centre_y(row)).across(to * kCellWidth / 2.0);
        });
  }
  for (int col = 0; col < kSheetColumns; ++col) {
    runs(
        kSheetBottom - kSheetTop + 1,
        [&](int half) {
          return (reaches(col, kSheetTop + half / 2) & (half % 2 == 0 ? kUp : kDown)) != 0;
        },
        [&](int from, int to) {
          path.move(centre_x(col), from * kCellHeight / 2.0).down(to * kCellHeight / 2.0);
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

std::string export_svg(const Page& page, SvgTheme theme) {
  const Colours colours = colours_of(theme);
  const GlyphSheet glyphs = glyphs_of(page);
  const Extent extent = extent_of(glyphs);
  const int width = std::max(extent.columns, 1) * kCellWidth;
  const int height = std::max(extent.rows, 1) * kCellHeight;
  const Wiring wiring(page);

  SymbolShapes symbols;
  for (const Placement& p : wiring.components())
    draw_symbol(p.record, centre_x(p.col), centre_y(p.row), symbols);
  const PathData wires = wire_lines(wiring);

  const std::string w = std::to_string(width), h = std::to_string(height);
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
        svg += "<circle cx=\"" + svg_number(centre_x(col)) + "\" cy=\"" +
               svg_number(centre_y(row)) + "\" r=\"3.5\"/>\n";
  svg += "</g>\n";

  // Text: every character that is neither blank nor drawn as a wire or a symbol.
  svg += std::string(
             "<g font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" "
             "font-size=\"16\" text-anchor=\"middle\" fill=\"") +
         colours.ink + "\">\n";
  for (int row = kSheetTop; row <= kSheetBottom; ++row) {
    for (int col = 0; col < kSheetColumns; ++col) {
      const char32_t ch = glyphs[row - kSheetTop][col];
      if (ch == U' ' || wiring.arms(col, row) != kNoSides || wiring.component_at(col, row) >= 0)
        continue;
      svg += "<text x=\"" + svg_number(centre_x(col)) + "\" y=\"" +
             std::to_string((row - kSheetTop) * kCellHeight + 15) + "\">";
      append_escaped(svg, ch);
      svg += "</text>\n";
    }
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace traxelon
