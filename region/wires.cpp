#include "region/wires.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <utility>
#include <vector>

#include "wiring/connectivity.h"

namespace traxelon::region {

namespace {

using wiring::kAcross;
using wiring::kAlong;
using wiring::kSides;
using wiring::Side;

constexpr uint8_t kBlank = ' ';
// How far back along its run a wire is followed for the cell its new piece starts from.
constexpr size_t kLongestRun = 80;
// How many pieces are tried, in all, before a move is given up.
constexpr int kMostTries = 500;
// Of the wires beyond a junction: how many cells are looked at, and how many of the nearest
// plain ones a new piece may join.
constexpr size_t kMostSearched = 400;
constexpr size_t kFarthestJoins = 8;

Cell beside(Cell c, Side side) {
  return {c.col + wiring::step_col(side), c.row + wiring::step_row(side)};
}

// The side of `from` on which its neighbour `to` lies.
Side side_of(Cell from, Cell to) {
  if (to.col < from.col) return wiring::kLeft;
  if (to.col > from.col) return wiring::kRight;
  return to.row < from.row ? wiring::kUp : wiring::kDown;
}

bool in_sheet(Cell c) {
  return wiring::in_sheet(c.col, c.row);
}

// The wire character that runs to `sides`: - across, | along, + for a corner or a junction.
uint8_t wire_code(uint8_t sides) {
  if ((sides & ~kAcross) == 0) return '-';
  if ((sides & ~kAlong) == 0) return '|';
  return '+';
}

// Two neighbours across the edge of the selection that the wiring joins, or a wire end and a
// label beside it, which names the wire's net (a touch).
struct Crossing {
  Cell inside, outside;
  Side in;  // the side of `outside` on which `inside` lies
  bool touch = false;
};

// The new piece of one crossing: the cells from where it leaves the old wire to the cell beside
// the moved one, each with the code it gets (0: left as it is) and the joins it must have; and
// the cells of the old run it makes unneeded.
struct Route {
  std::vector<Cell> path;
  std::vector<uint8_t> codes;
  std::vector<uint8_t> joins;
  std::vector<Cell> blanked;
};

// A wire end at `wire` and a label of the sheet beside it on `side`, a side the wire does not
// join.
bool touches(const Page& page, const wiring::Wiring& w, Cell wire, Side side) {
  const Cell text = beside(wire, side);
  return w.is_wire(wire.col, wire.row) && !(w.joins(wire.col, wire.row) & side) && in_sheet(text) &&
         is_label_cell(page, w, text.col, text.row);
}

std::vector<Crossing> crossings_of(const Page& page, const wiring::Wiring& w,
                                   const CellSet& cells) {
  std::vector<Crossing> found;
  cells.for_each([&](int col, int row) {
    const Cell at{col, row};
    const uint8_t joins = w.joins(col, row);
    for (Side side : kSides) {
      const Cell out = beside(at, side);
      if (cells.has(out.col, out.row)) continue;
      const Side in = wiring::opposite(side);
      if (joins & side)
        found.push_back({at, out, in});
      else if (touches(page, w, at, side) || touches(page, w, out, in))
        found.push_back({at, out, in, true});
    }
  });
  std::stable_sort(found.begin(), found.end(), [](const Crossing& a, const Crossing& b) {
    return std::pair(a.outside.row, a.outside.col) < std::pair(b.outside.row, b.outside.col);
  });
  return found;
}

// The sides of `c` whose neighbours are in `cells`.
uint8_t sides_into(const CellSet& cells, Cell c) {
  uint8_t sides = 0;
  for (Side side : kSides) {
    const Cell n = beside(c, side);
    if (cells.has(n.col, n.row)) sides |= side;
  }
  return sides;
}

// The wire outside, from the edge back along its plain run: the crossing's outside cell, then
// each next cell for as long as the one before joins exactly two neighbours.
std::vector<Cell> run_back(const wiring::Wiring& w, const CellSet& cells, const Crossing& x) {
  std::vector<Cell> run{x.outside};
  Side back = x.in;
  for (Cell at = x.outside; run.size() < kLongestRun;) {
    // The first cell of a touch is a wire end: what it joins is its one other side.
    const uint8_t joins = w.joins(at.col, at.row) | (x.touch && run.size() == 1 ? back : 0);
    if (!w.is_wire(at.col, at.row) || std::popcount(joins) != 2 || !(joins & back)) break;
    const Side next = static_cast<Side>(joins & ~back);
    const Cell n = beside(at, next);
    if (cells.has(n.col, n.row) || std::find(run.begin(), run.end(), n) != run.end()) break;
    run.push_back(n);
    at = n;
    back = wiring::opposite(next);
  }
  return run;
}

// The cells of a straight line from `a` to `b`, both included.
void line(Cell a, Cell b, std::vector<Cell>& out) {
  const int sc = (b.col > a.col) - (b.col < a.col), sr = (b.row > a.row) - (b.row < a.row);
  for (Cell c = a;; c = {c.col + sc, c.row + sr}) {
    if (out.empty() || !(out.back() == c)) out.push_back(c);
    if (c == b) break;
  }
}

// The ways from `t` to `e` over straight runs: the straight one where they line up, else the
// two L's, the one that ends along `along` (the crossing's direction) first.
std::vector<std::vector<Cell>> ways(Cell t, Cell e, bool across) {
  std::vector<std::vector<Cell>> out;
  if (t.col == e.col || t.row == e.row) {
    line(t, e, out.emplace_back());
    return out;
  }
  const Cell corners[2] = {{t.col, e.row}, {e.col, t.row}};  // up or down first, across first
  for (int i : {across ? 0 : 1, across ? 1 : 0}) {
    std::vector<Cell>& way = out.emplace_back();
    line(t, corners[i], way);
    line(corners[i], e, way);
  }
  return out;
}

class Stretcher {
 public:
  Stretcher(const Page& before, Page& after, const CellSet& cells, int dx, int dy)
      : before_(before),
        after_(after),
        cells_(cells),
        moved_(cells.moved(dx, dy)),
        dx_(dx),
        dy_(dy),
        traced_(before) {}

  bool run() {
    if (breaks_a_symbol()) return false;  // no piece of wire could mend that
    crossings_ = crossings_of(before_, traced_, cells_);
    const Page start = after_;
    if (attach_from(0)) return true;
    after_ = start;
    return false;
  }

 private:
  // Whether the moved cells come down on a symbol that does not move with them.
  bool breaks_a_symbol() const {
    for (const wiring::Placement& p : traced_.components()) {
      bool moves = true, hit = false;
      wiring::for_each_symbol_cell(p.record, p.col, p.row, [&](int c, int r, uint8_t) {
        moves = moves && cells_.has(c, r);
        hit = hit || moved_.has(c, r);
      });
      if (hit && !moves) return true;
    }
    return false;
  }

  // Crossing by crossing, the nearest piece that keeps it attached; where the later crossings
  // find no way, the next piece of an earlier one (one input of an amplifier may have to bend
  // further out to leave the other its way). The tries are counted: a drawing with no way out
  // is given up after kMostTries.
  bool attach_from(size_t i) {
    if (i == crossings_.size()) return unchanged_elsewhere();
    const Crossing& x = crossings_[i];
    const Cell moved_in{x.inside.col + dx_, x.inside.row + dy_};
    const Cell end = beside(moved_in, wiring::opposite(x.in));  // where the wire comes in
    for (const Start& start : starts(x, end)) {
      for (const std::vector<Cell>& way : ways(start.cell, end, (x.in & kAcross) != 0)) {
        Route route;
        if (!plan(way, start.kept, x, start.unneeded, route)) continue;
        if (++tries_ > kMostTries) return false;
        std::vector<std::pair<Cell, int16_t>> old;
        if (lay(route, old) && attach_from(i + 1)) return true;
        lift(old);
      }
    }
    return false;
  }

  // Where a new piece for crossing `x` may leave the wire outside: a cell of its plain run back
  // from the edge (the run before it unneeded), nearest first; then, where that run ends in a
  // junction, a plain cell of the wires beyond it (which becomes a + joining the new piece; the
  // whole run is then unneeded), nearest to `end` first.
  struct Start {
    Cell cell;
    uint8_t kept;  // the joins it keeps
    std::vector<Cell> unneeded;
  };
  std::vector<Start> starts(const Crossing& x, Cell end) const {
    std::vector<Start> found;
    const std::vector<Cell> run = run_back(traced_, cells_, x);
    const uint8_t into = sides_into(cells_, x.outside);
    for (size_t k = 0; k < run.size(); ++k) {
      const Cell t = run[k];
      if (moved_.has(t.col, t.row)) continue;  // the moved cells came down over it
      const uint8_t back = k == 0 ? into : static_cast<uint8_t>(side_of(t, run[k - 1]));
      found.push_back({t, static_cast<uint8_t>(traced_.joins(t.col, t.row) & ~back),
                       std::vector<Cell>(run.begin(), run.begin() + static_cast<long>(k))});
    }
    const Cell last = run.back();
    if (x.touch || !traced_.is_wire(last.col, last.row) ||
        std::popcount(traced_.joins(last.col, last.row)) < 3)
      return found;
    std::vector<Cell> beyond = plain_cells_beyond(last, run);
    std::sort(beyond.begin(), beyond.end(), [&](Cell a, Cell b) {
      return std::abs(a.col - end.col) + std::abs(a.row - end.row) <
             std::abs(b.col - end.col) + std::abs(b.row - end.row);
    });
    if (beyond.size() > kFarthestJoins) beyond.resize(kFarthestJoins);
    const std::vector<Cell> unneeded(run.begin(), run.end() - 1);
    for (const Cell& c : beyond) found.push_back({c, traced_.joins(c.col, c.row), unneeded});
    return found;
  }

  // The plain cells (a - or | joined on its two ends) of the wires joined to junction `from`,
  // not through the selection, its run back to the edge or a crossing, where the moved cells
  // did not come down.
  std::vector<Cell> plain_cells_beyond(Cell from, const std::vector<Cell>& run) const {
    std::vector<Cell> plain;
    CellSet seen;
    for (const Cell& c : run) seen.add(c.col, c.row);
    std::vector<Cell> todo{from};
    for (size_t next = 0; next < todo.size() && next < kMostSearched; ++next) {
      const Cell at = todo[next];
      const uint8_t joins = traced_.joins(at.col, at.row);
      if ((joins == kAcross || joins == kAlong) && traced_.is_wire(at.col, at.row) &&
          !moved_.has(at.col, at.row))
        plain.push_back(at);
      if (traced_.is_crossing(at.col, at.row)) continue;
      for (Side side : kSides) {
        const Cell n = beside(at, side);
        if (!(joins & side) || seen.has(n.col, n.row) || cells_.has(n.col, n.row)) continue;
        seen.add(n.col, n.row);
        todo.push_back(n);
      }
    }
    return plain;
  }

  // The codes and joins of `way`, a path from t (keeping the joins `kept`) to the cell beside the
  // moved one, which is on the side `x.in` of it; false when it would cover anything but blank
  // cells. Of a touch, the label and the wire end beside it stay apart in the wiring.
  bool plan(const std::vector<Cell>& way, uint8_t kept, const Crossing& x,
            const std::vector<Cell>& unneeded, Route& route) const {
    const bool label_outside = x.touch && !traced_.is_wire(way[0].col, way[0].row);
    const bool label_inside = x.touch && !label_outside;
    for (size_t i = 1; i < way.size(); ++i) {
      const Cell c = way[i];
      const bool freed = std::find(unneeded.begin(), unneeded.end(), c) != unneeded.end();
      if (!in_sheet(c) || moved_.has(c.col, c.row)) return false;
      if (!freed && after_.map[c.col][c.row] != kBlank) return false;
    }
    route.path = way;
    for (const Cell& c : unneeded)
      if (!moved_.has(c.col, c.row)) route.blanked.push_back(c);
    for (size_t i = 0; i < way.size(); ++i) {
      const bool last = i + 1 == way.size();
      const uint8_t out = last ? x.in : side_of(way[i], way[i + 1]);
      uint8_t from = i == 0 ? kept : static_cast<uint8_t>(side_of(way[i], way[i - 1]));
      if (i == 1 && label_outside) from = 0;
      const bool wire = i > 0 || traced_.is_wire(way[0].col, way[0].row);
      route.codes.push_back(wire ? wire_code(from | out) : 0);
      route.joins.push_back(i == 0 && label_outside
                                ? 0
                                : static_cast<uint8_t>(from | (last && label_inside ? 0 : out)));
    }
    return true;
  }

  // Writes `route` (what it covers kept in `old`); whether every piece written so far then joins
  // just what it should.
  bool lay(const Route& route, std::vector<std::pair<Cell, int16_t>>& old) {
    auto set = [&](Cell c, uint8_t code) {
      old.push_back({c, after_.map[c.col][c.row]});
      after_.map[c.col][c.row] = code;
    };
    for (const Cell& c : route.blanked) set(c, kBlank);
    for (size_t i = 0; i < route.path.size(); ++i)
      if (route.codes[i] != 0) set(route.path[i], route.codes[i]);
    routes_.push_back(route);
    return routes_hold(wiring::Wiring(after_));
  }

  // Takes the last route laid away again.
  void lift(const std::vector<std::pair<Cell, int16_t>>& old) {
    routes_.pop_back();
    for (auto it = old.rbegin(); it != old.rend(); ++it)
      after_.map[it->first.col][it->first.row] = it->second;
  }

  bool routes_hold(const wiring::Wiring& traced) const {
    for (const Route& r : routes_)
      for (size_t i = 0; i < r.path.size(); ++i)
        if (traced.joins(r.path[i].col, r.path[i].row) != r.joins[i]) return false;
    return true;
  }

  // Every join between two cells that neither moved nor were written, and between two cells
  // that moved together, is as it was; and every new piece still joins as planned.
  bool unchanged_elsewhere() const {
    const wiring::Wiring traced(after_);
    if (!routes_hold(traced)) return false;
    CellSet touched = moved_;
    cells_.for_each([&](int col, int row) { touched.add(col, row); });
    for (const Route& r : routes_) {
      for (const Cell& c : r.blanked) touched.add(c.col, c.row);
      for (size_t i = 0; i < r.path.size(); ++i)
        if (r.codes[i] != 0) touched.add(r.path[i].col, r.path[i].row);
    }
    for (int row = wiring::kSheetTop; row <= wiring::kSheetBottom; ++row) {
      for (int col = 0; col < wiring::kSheetColumns; ++col) {
        for (Side side : {wiring::kRight, wiring::kDown}) {
          const Cell a{col, row}, b = beside(a, side);
          if (!in_sheet(b)) continue;
          if (!touched.has(a.col, a.row) && !touched.has(b.col, b.row) &&
              (traced_.joins(col, row) & side) != (traced.joins(col, row) & side))
            return false;
          const Cell a2{a.col + dx_, a.row + dy_}, b2{b.col + dx_, b.row + dy_};
          if (cells_.has(a.col, a.row) && cells_.has(b.col, b.row) && in_sheet(a2) &&
              in_sheet(b2) &&
              (traced_.joins(col, row) & side) != (traced.joins(a2.col, a2.row) & side))
            return false;
        }
      }
    }
    return true;
  }

  const Page& before_;
  Page& after_;
  const CellSet& cells_;
  const CellSet moved_;
  const int dx_, dy_;
  const wiring::Wiring traced_;  // the wiring before the move
  std::vector<Crossing> crossings_;
  std::vector<Route> routes_;  // laid so far, one for each crossing before the current one
  int tries_ = 0;
};

}  // namespace

bool keep_wires_attached(const Page& before, Page& after, const CellSet& cells, int dx, int dy) {
  return Stretcher(before, after, cells, dx, dy).run();
}

}  // namespace traxelon::region
