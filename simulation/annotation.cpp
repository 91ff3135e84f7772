#include "simulation/annotation.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "simulation/numbers.h"

namespace traxelon::simulation {

namespace {

constexpr int kDigits = 4;
constexpr int kTopRow = 1, kBottomRow = kMapRows - 1;  // the drawing area
// How far from its place a value may go when the places beside it are taken: rows up or down,
// and columns between the place and the value's nearer end.
constexpr int kReachRows = 3, kReachColumns = 20;

struct Cell {
  int col = 0, row = 0;
};

// The cells of the page and which of them a value may take.
class Room {
 public:
  Room(const circuit::Circuit& circuit, int columns, const TakenCell& taken) : columns_(columns) {
    for (int row = kTopRow; row <= kBottomRow; ++row)
      for (int col = 0; col < columns_; ++col)
        empty_[row][col] = circuit.page().map[col][row] == ' ' &&
                           circuit.wiring().component_at(col, row) < 0 &&
                           !(taken && taken(col, row));
  }

  // Whether a value of `length` characters fits from (col, row): its cells empty, and the cell on
  // either side empty or past the edge.
  bool fits(int col, int row, int length) const {
    if (row < kTopRow || row > kBottomRow || col < 0 || col + length > columns_) return false;
    for (int c = col - 1; c <= col + length; ++c)
      if ((c >= 0 && c < columns_) && !empty_[row][c]) return false;
    return true;
  }

  // Takes a value's cells and the cell on either side, so that two values never stand one
  // blank apart, as if they were one.
  void take(int col, int row, int length) {
    for (int c = std::max(col - 1, 0); c <= col + length && c < columns_; ++c)
      empty_[row][c] = false;
  }

  // The first of `places` where the value fits, else the nearest start around `near` within the
  // reach: rows count three times as much as columns, then the upper row and the left start.
  std::optional<Cell> find(const std::vector<Cell>& places, Cell near, int length) const {
    for (const Cell& p : places)
      if (fits(p.col, p.row, length)) return p;
    std::optional<Cell> best;
    int best_cost = 0;
    for (int row = near.row - kReachRows; row <= near.row + kReachRows; ++row) {
      for (int col = near.col - kReachColumns - length; col <= near.col + kReachColumns; ++col) {
        if (!fits(col, row, length)) continue;
        const int gap = col > near.col             ? col - near.col
                        : col + length <= near.col ? near.col - (col + length - 1)
                                                   : 0;
        const int cost = 3 * std::abs(row - near.row) + gap;
        if (!best || cost < best_cost) {
          best = Cell{col, row};
          best_cost = cost;
        }
      }
    }
    return best;
  }

 private:
  int columns_;
  std::array<std::array<bool, kMapColumns>, kMapRows> empty_{};
};

std::string volts(double value) {
  const Engineering e = engineering(value, kDigits);
  return e.digits + " " + e.prefix + "V";
}

// A straight run of a net's wire cells.
struct Run {
  Cell first;
  int length = 0;
  bool across = true;  // along a row; else along a column
};

// The longest straight run of the net's wire, the first in reading order among equals (rows
// before columns); none when it has no wire.
std::optional<Run> longest_wire(const circuit::Circuit& circuit, int net) {
  const wiring::Wiring& w = circuit.wiring();
  auto on_net = [&](int col, int row, wiring::Side side, uint8_t direction) {
    if (!w.is_wire(col, row) || (w.runs(col, row) & direction) == 0) return false;
    const circuit::Net* n = circuit.net_of_group(circuit.tracer().group_at(col, row, side));
    return n == &circuit.nets()[static_cast<size_t>(net)];
  };
  std::optional<Run> best;
  auto consider = [&](const Run& run) {
    if (run.length > 0 && (!best || run.length > best->length)) best = run;
  };
  for (int row = wiring::kSheetTop; row <= wiring::kSheetBottom; ++row) {
    Run run;
    for (int col = 0; col <= wiring::kSheetColumns; ++col) {
      if (col < wiring::kSheetColumns && on_net(col, row, wiring::kLeft, wiring::kAcross)) {
        if (run.length++ == 0) run.first = {col, row};
        continue;
      }
      consider(run);
      run = Run{};
    }
  }
  for (int col = 0; col < wiring::kSheetColumns; ++col) {
    Run run{{}, 0, false};
    for (int row = wiring::kSheetTop; row <= wiring::kSheetBottom + 1; ++row) {
      if (row <= wiring::kSheetBottom && on_net(col, row, wiring::kUp, wiring::kAlong)) {
        if (run.length++ == 0) run.first = {col, row};
        continue;
      }
      consider(run);
      run = Run{{}, 0, false};
    }
  }
  return best;
}

// The places beside a span of cells on one row (a label, a lead end): after it, before it, then
// above and below its first cell.
std::vector<Cell> beside_span(int first, int last, int row, int length) {
  return {{last + 2, row}, {first - 1 - length, row}, {first, row - 1}, {first, row + 1}};
}

}  // namespace

std::string Notes::no_room() const {
  if (unplaced == 0) return "";
  return "no room beside " + std::to_string(unplaced) +
         (unplaced == 1 ? " net for its voltage" : " nets for their voltages");
}

Notes voltage_notes(const circuit::Circuit& circuit, const CircuitSimulation& op, int columns,
                    const TakenCell& taken) {
  Room room(circuit, columns, taken);
  Notes notes;
  auto place = [&](const Trace& t, const std::vector<Cell>& places, Cell near,
                   const std::string& text) {
    const int length = static_cast<int>(text.size());
    const std::optional<Cell> at = room.find(places, near, length);
    if (!at) return false;
    room.take(at->col, at->row, length);
    notes.placed.push_back({at->col, at->row, text, t.net});
    return true;
  };
  // The nets their labels name first, then the others, each in the order of the nets.
  std::vector<const Trace*> named, unnamed;
  for (const Trace& t : op.voltages) {
    if (t.net < 0 || t.real.empty()) continue;
    (circuit.nets()[static_cast<size_t>(t.net)].labels.empty() ? unnamed : named).push_back(&t);
  }
  auto by_net = [](const Trace* a, const Trace* b) { return a->net < b->net; };
  std::sort(named.begin(), named.end(), by_net);
  std::sort(unnamed.begin(), unnamed.end(), by_net);

  for (const Trace* t : named) {
    const std::string text = volts(t->real[0]);
    const int length = static_cast<int>(text.size());
    bool any = false;
    for (int l : circuit.nets()[static_cast<size_t>(t->net)].labels) {
      const circuit::Label& label = circuit.labels().all()[static_cast<size_t>(l)];
      any |= place(*t, beside_span(label.col, label.last_col(), label.row, length),
                   {label.last_col() + 2, label.row}, text);
    }
    notes.unplaced += any ? 0 : 1;
  }
  for (const Trace* t : unnamed) {
    const std::string text = volts(t->real[0]);
    const int length = static_cast<int>(text.size());
    const circuit::Net& net = circuit.nets()[static_cast<size_t>(t->net)];
    std::vector<Cell> places;
    Cell near;
    if (const std::optional<Run> run = longest_wire(circuit, t->net)) {
      if (run->across) {
        const int middle = run->first.col + run->length / 2;
        const int start = std::max(run->first.col, middle - length / 2);
        places = {{start, run->first.row - 1}, {start, run->first.row + 1}};
        near = {middle, run->first.row - 1};
      } else {
        const int middle = run->first.row + run->length / 2;
        const int col = run->first.col;
        places = {{col + 2, middle}, {col - 1 - length, middle}};
        for (int d = 1; d < run->length / 2 + 1; ++d)
          for (int row : {middle - d, middle + d})
            if (row >= run->first.row && row < run->first.row + run->length)
              places.insert(places.end(), {{col + 2, row}, {col - 1 - length, row}});
        near = {col + 2, middle};
      }
    } else if (!net.pins.empty()) {
      const circuit::PinRef p = net.pins.front();
      const circuit::DevicePin& pin =
          circuit.devices()[static_cast<size_t>(p.device)].pins[static_cast<size_t>(p.pin)];
      places = beside_span(pin.col, pin.col, pin.row, length);
      near = {pin.col + 2, pin.row};
    }
    if (places.empty() || !place(*t, places, near, text)) ++notes.unplaced;
  }
  return notes;
}

}  // namespace traxelon::simulation
