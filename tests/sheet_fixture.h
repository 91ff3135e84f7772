// A page made from lines of text and placed symbols, for tests of the wiring, the exports and the
// symbol finder: line i of the text is drawing row 1 + i, from column 0.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "page/page.h"
#include "page/pins.h"
#include "page/shift.h"
#include "wiring/components.h"

namespace traxelon::testing {

// Stamps library record `record` with its reference point at (col, row) as placing it does, and
// registers it.
inline void stamp(Page& page, int record, int col, int row) {
  wiring::for_each_symbol_cell(record, col, row, [&](int c, int r, uint8_t code) {
    if (c >= 0 && c < kMapColumns && r >= 0 && r < kMapRows) page.map[c][r] = code;
  });
  page.occupied[cell_position(col, row)] = static_cast<int16_t>(record);
}

// A line of a drawing with each text at its column, for drawings that must line up.
inline std::string line(std::initializer_list<std::pair<int, const char*>> texts) {
  std::string out;
  for (const auto& [col, text] : texts) {
    const std::string t(text);
    if (out.size() < static_cast<size_t>(col) + t.size())
      out.resize(static_cast<size_t>(col) + t.size(), ' ');
    out.replace(static_cast<size_t>(col), t.size(), t);
  }
  return out;
}

inline Page page_of(const std::vector<std::string>& lines,
                    const std::vector<wiring::Placement>& placed = {}) {
  Page page;
  init_page(page);
  for (size_t i = 0; i < lines.size(); ++i)
    for (size_t col = 0; col < lines[i].size(); ++col)
      page.map[col][1 + i] = static_cast<uint8_t>(lines[i][col]);
  for (const wiring::Placement& p : placed) stamp(page, p.record, p.col, p.row);
  return page;
}

// Writes `text` into the picture from (col, row) on.
inline void write_text(Page& page, int col, int row, std::string_view text) {
  for (char ch : text)
    if (col >= 0 && col < kMapColumns && row >= 0 && row < kMapRows)
      page.map[col++][row] = static_cast<uint8_t>(ch);
}

// Stamps library record `record` at (col, row), writes its label from (col + dx, row + dy) and
// names the net of each of its pins in turn by a label one cell on from its lead end along the
// lead (ending there for a lead that points left).
inline void place_labelled(Page& page, int record, int col, int row, std::string_view label, int dx,
                           int dy, const std::vector<std::string>& nets) {
  stamp(page, record, col, row);
  write_text(page, col + dx, row + dy, label);
  const auto leads = pins(record);
  for (size_t i = 0; i < nets.size() && i < leads.size(); ++i) {
    const Pin& pin = leads[i];
    const int at = col + pin.dx + pin.out_dx, size = static_cast<int>(nets[i].size());
    write_text(page, pin.out_dx < 0 ? at - size + 1 : at, row + pin.dy + pin.out_dy, nets[i]);
  }
}

// `page` as the text exports leave out its blank lines at the top: moved up past them as Ctrl+U
// moves it, until row 1 holds a character or a reference point (or the page is all blank).
inline Page moved_up_past_blank_lines(Page page) {
  auto blank_top = [&] {
    return std::all_of(page.map.begin(), page.map.begin() + 75,
                       [](const auto& column) { return column[1] == ' ' || column[1] == 0; }) &&
           std::all_of(&page.occupied[80], &page.occupied[160],
                       [](int16_t entry) { return !is_record(entry); });
  };
  for (int moves = 0; moves < 24 && blank_top(); ++moves) shift_page(page, 21);
  return page;
}

}  // namespace traxelon::testing
