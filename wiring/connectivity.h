// The wiring of a page, traced once over the whole sheet: which cells are wire, which of its
// four neighbours each wire cell and lead end joins (by the rule of wiring/joins.h), and where
// two wires cross without meeting.
//
// A wire cell holds -, | or + and is neither a component's cell nor part of a label. A - or |
// joined on all four sides is a crossing: the wire across and the wire up and down pass through
// it without meeting, where a + would join all four.
//
// A -, | or + is text instead when a letter or digit stands beside it on the left or right and no
// wire goes on from it in its own direction, into another wire cell or a lead end: the - of "V-"
// and "R-1", the + of "+5V", but not the - of "IN-+" at a resistor's end.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "page/page.h"
#include "wiring/components.h"
#include "wiring/joins.h"
#include "wiring/sheet.h"

namespace traxelon::wiring {

class Wiring {
 public:
  // Traces `page`, which must outlive this object and stay as it is.
  explicit Wiring(const Page& page);

  // The components of the page (components_of), and which of them owns a cell (-1: none).
  const std::vector<Placement>& components() const { return components_; }
  int component_at(int col, int row) const { return cells_.owner(col, row); }

  bool is_wire(int col, int row) const { return get(wire_, col, row) != 0; }
  // The sides a wire cell's character runs to (- across, | up and down, + all four); none for
  // any other cell.
  uint8_t runs(int col, int row) const { return get(runs_, col, row); }
  // The sides a lead end may be joined from (Terminal::sides); none for any other cell.
  uint8_t lead_sides(int col, int row) const { return get(ends_, col, row); }
  // The sides whose neighbour this cell joins: for a wire cell the wire cells and lead ends it
  // joins, for a lead end the wire cells and the other lead ends that join it, for any other cell
  // none.
  uint8_t joins(int col, int row) const { return get(joins_, col, row); }
  // A - or | where the wire across and the wire up and down pass without meeting.
  bool is_crossing(int col, int row) const;
  // A + where three or four wire directions meet.
  bool is_junction(int col, int row) const;
  // The sides that a drawing of this wire cell reaches: its joins and, where a run ends freely,
  // the far side too, as far as the character runs that way (a lone - or | reaches both of its
  // sides). None for a + that joins nothing, which stays a plain character, and for a cell that
  // is not wire.
  uint8_t arms(int col, int row) const;

 private:
  using Layer = std::array<std::array<uint8_t, kMapColumns>, kMapRows>;
  static uint8_t get(const Layer& layer, int col, int row) {
    return in_sheet(col, row) ? layer[row][col] : 0;
  }

  // The steps of tracing, in the order the constructor takes them.
  // ends_: the sides each lead end is open to.
  void open_lead_ends();
  // The wire characters outside components, each with the sides it runs to.
  Layer wire_candidates() const;
  // wire_ and runs_: the candidates that are wire, not a label's - or + ("V-", "+5V").
  void find_wires(const Layer& candidate);
  // kinds_: what each lead end, outline cell and wire cell is to the joining rule.
  void classify_cells();
  // joins_: adds the joins of every pair of neighbours that kinds_ allows.
  void join_neighbours();
  // kinds_' goes_on: the - and | that joins_ shows joined along their own run.
  void mark_going_on();

  const Page& page_;
  std::vector<Placement> components_;
  ComponentCells cells_;
  Layer wire_{}, runs_{}, ends_{}, joins_{};  // runs_: the sides a wire character runs to;
                                              // ends_: the sides a lead end is open to
  std::array<std::array<WireCell, kMapColumns>, kMapRows> kinds_{};  // as the joining rule
                                                                     // sees each cell
};

}  // namespace traxelon::wiring
