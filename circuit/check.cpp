#include "circuit/check.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>
#include <utility>

#include "circuit/ascii.h"
#include "circuit/look_alikes.h"
#include "circuit/models.h"
#include "circuit/netlist.h"
#include "circuit/part_label.h"
#include "page/component.h"
#include "wiring/sheet.h"

namespace traxelon::circuit {

namespace {

using namespace wiring;

std::string place(int col, int row) {
  return std::to_string(row) + ":" + std::to_string(col + 1);
}

// A label's text from its first word on, as messages quote it.
std::string_view from_first_word(std::string_view text) {
  const std::vector<std::string_view> words = words_of(text);
  return words.empty() ? text : text.substr(static_cast<size_t>(words[0].data() - text.data()));
}

int first_word_col(const Label& label) {
  return label.col + static_cast<int>(from_first_word(label.text).data() - label.text.data());
}

class Checker {
 public:
  explicit Checker(const Circuit& circuit) : c_(circuit) {
    for (auto& line : pin_at_) line.fill({-1, -1});
    const auto& devices = c_.devices();
    for (size_t d = 0; d < devices.size(); ++d) {
      for (size_t i = 0; i < devices[d].pins.size(); ++i) {
        const DevicePin& pin = devices[d].pins[i];
        pin_at_[pin.row][pin.col] = {static_cast<int>(d), static_cast<int>(i)};
      }
    }
  }

  std::vector<Finding> run() {
    wire_ends();
    pins();
    shorted();
    crossings();
    nets();
    overdrawn();
    look_alikes();
    part_labels();
    names_and_values();
    std::sort(found_.begin(), found_.end(), [](const Finding& a, const Finding& b) {
      return std::tie(a.row, a.col, b.severity, a.message) <
             std::tie(b.row, b.col, a.severity, b.message);
    });
    // Both ends of a one-cell wire, say, are one finding.
    found_.erase(std::unique(found_.begin(), found_.end(),
                             [](const Finding& a, const Finding& b) {
                               return std::tie(a.row, a.col, a.severity, a.message) ==
                                      std::tie(b.row, b.col, b.severity, b.message);
                             }),
                 found_.end());
    return std::move(found_);
  }

 private:
  void add(int col, int row, Severity severity, const char* code, std::string message) {
    found_.push_back({col, row, severity, code, std::move(message)});
  }

  // The devices are the wiring's components, one for one and in the same order.
  const Device* device_at(int col, int row) const {
    const int d = c_.wiring().component_at(col, row);
    return d < 0 ? nullptr : &c_.devices()[static_cast<size_t>(d)];
  }
  const DevicePin* pin_at(int col, int row) const {
    if (!in_sheet(col, row) || pin_at_[row][col].first < 0) return nullptr;
    const auto [d, p] = pin_at_[row][col];
    return &c_.devices()[static_cast<size_t>(d)].pins[static_cast<size_t>(p)];
  }
  // Where a device is told about: its label, or its reference point.
  std::pair<int, int> place_of(const Device& d) const {
    if (d.label >= 0) {
      const Label& label = c_.labels().all()[static_cast<size_t>(d.label)];
      return {label.col, label.row};
    }
    return {d.placement.col, d.placement.row};
  }

  // The box whose outline has a gap at (col, row): a cell between two of the box's cells, across
  // or up and down, that is none of its own (the wide box's top and bottom are dashed).
  const Device* box_gap_at(int col, int row) const {
    if (device_at(col, row) != nullptr) return nullptr;
    for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
      const Device* d = device_at(col - dc, row - dr);
      if (d != nullptr && d->kind == Kind::kBox && d == device_at(col + dc, row + dr)) return d;
    }
    return nullptr;
  }

  // What lies on beyond a wire end that touches nothing, when it says what was meant.
  std::string hint(const WireEnd& end) const {
    if (const Device* box = box_gap_at(end.col, end.row))
      return "at a gap in " + box->name + "'s outline";
    for (Side side : kSides) {
      if (!(end.free & side)) continue;
      const int c1 = end.col + step_col(side), r1 = end.row + step_row(side);
      const int c2 = c1 + step_col(side), r2 = r1 + step_row(side);
      const uint8_t back = opposite(side);
      if (const Device* d = device_at(c1, r1)) {
        if (const DevicePin* pin = pin_at(c1, r1))
          return "runs into " + d->name + " " + pin->name() + " from a side it is not joined from";
        return "runs into " + d->name + " away from its pins";
      }
      if (const Device* box = box_gap_at(c1, r1)) return "at a gap in " + box->name + "'s outline";
      if (c_.wiring().is_wire(c1, r1)) {
        // Against the side of a wire that runs past: a + there would join it.
        const uint8_t across_it = (side & kAcross) ? kAlong : kAcross;
        if (c_.wiring().joins(c1, r1) & across_it)
          return "against a wire it does not join (a + there joins them)";
        continue;
      }
      if (c_.labels().at(c1, r1) >= 0) continue;
      const Device* d = device_at(c2, r2);
      const bool faces = (c_.wiring().lead_sides(c2, r2) & back) != 0;
      if (const DevicePin* pin = pin_at(c2, r2); pin && faces)
        return "one cell short of " + d->name + " " + pin->name();
      if (d != nullptr && d->kind == Kind::kBox && faces) return "one cell short of " + d->name;
      if (c_.wiring().is_wire(c2, r2)) return "one cell short of a wire";
      if (const int l = c_.labels().at(c2, r2); l >= 0) {
        const Label& label = c_.labels().all()[static_cast<size_t>(l)];
        const std::string word(word_at(label.text, static_cast<size_t>(c2 - label.col)));
        if (is_net_name(word)) return "one cell short of the label " + word;
      }
    }
    return "";
  }

  void wire_ends() {
    for (const WireEnd& end : c_.tracer().wire_ends()) {
      if (end.label >= 0) continue;
      const std::string why = hint(end);
      add(end.col, end.row, Severity::kError, "dangling-wire",
          "wire end touches nothing" + (why.empty() ? "" : ", " + why));
    }
  }

  void pins() {
    for (const Device& d : c_.devices()) {
      if (d.pins.empty()) {  // a box that nothing reaches
        const auto [col, row] = place_of(d);
        add(col, row, Severity::kError, "no-pins", d.name + " has no pins");
      }
      for (const DevicePin& pin : d.pins)
        if (!c_.tracer().connected(pin.col, pin.row))
          add(pin.col, pin.row, Severity::kError, "unconnected-pin",
              d.name + " " + pin.name() + " touches no wire and no label");
    }
  }

  // A part whose pins are all on one net: it does nothing in the circuit, and was hardly meant.
  void shorted() {
    for (const Device& d : c_.devices()) {
      if (d.pins.size() < 2) continue;
      const auto [col, row] = place_of(d);
      const Net& net = c_.net_of(d.pins.front());
      if (std::any_of(d.pins.begin(), d.pins.end(),
                      [&](const DevicePin& p) { return &c_.net_of(p) != &net; })) {
        // A transformer's winding is a part of its own.
        if (d.kind != Kind::kTransformer || d.pins.size() != 4) continue;
        for (size_t w : {0, 2}) {
          const Net& end = c_.net_of(d.pins[w]);
          if (&end == &c_.net_of(d.pins[w + 1]))
            add(col, row, Severity::kError, "shorted-part",
                d.name + "'s " + (w == 0 ? "primary" : "secondary") +
                    " is shorted: both its ends are on net " + end.name);
        }
        continue;
      }
      add(col, row, Severity::kError, "shorted-part",
          d.name + " is shorted: " + (d.pins.size() == 2 ? "both" : "all") +
              " its pins are on net " + net.name);
    }
  }

  // Crossings that were probably meant as junctions: three or four of the wires through it end
  // within two cells of it, at a corner or at nothing (a junction drawn with | or - for its +),
  // or one of the wires ends at nothing right beside it (a T that lacks its +). A wire that
  // goes on to a label or a lead end passes the crossing as meant.
  void crossings() {
    std::array<std::array<bool, kMapColumns>, kMapRows> end{};  // where a wire stops at nothing
    for (const WireEnd& e : c_.tracer().wire_ends())
      if (e.label < 0) end[e.row][e.col] = true;
    const Wiring& w = c_.wiring();
    // Whether the wire that leaves (col, row) towards `side` ends within two cells, turning or
    // stopping at nothing.
    auto ends_near = [&](int col, int row, Side side) {
      for (int step = 0; step < 2; ++step) {
        col += step_col(side);
        row += step_row(side);
        if (w.joins(col, row) & side) continue;
        return w.is_wire(col, row) &&
               c_.labels().at(col + step_col(side), row + step_row(side)) < 0;
      }
      return false;
    };
    for (int row = kSheetTop; row <= kSheetBottom; ++row) {
      for (int col = 0; col < kSheetColumns; ++col) {
        if (!w.is_crossing(col, row)) continue;
        int ending = 0;
        bool dangling = false;
        for (Side side : kSides) {
          ending += ends_near(col, row, side);
          const int c = col + step_col(side), r = row + step_row(side);
          dangling |= in_sheet(c, r) && end[r][c];
        }
        if (ending >= 3)
          add(col, row, Severity::kWarning, "ambiguous-crossing",
              "crossing of four wire ends, not joined; draw + to join");
        else if (dangling)
          add(col, row, Severity::kWarning, "unjoined-crossing", "crossing, not joined");
      }
    }
  }

  void nets() {
    for (const Net& net : c_.nets()) {
      if (net.pins.size() + net.labels.size() == 1 && (net.wired || !net.labels.empty())) {
        if (net.pins.empty()) {
          const Label& label = c_.labels().all()[static_cast<size_t>(net.labels.front())];
          add(label.col, label.row, Severity::kError, "single-connection",
              "net " + net.name + " has only one connection, this label");
        } else {
          const Device& d = c_.devices()[static_cast<size_t>(net.pins.front().device)];
          const DevicePin& pin = d.pins[static_cast<size_t>(net.pins.front().pin)];
          add(pin.col, pin.row, Severity::kError, "single-connection",
              "net " + net.name + " has only one connection, " + d.name + " " + pin.name());
        }
      }
      // A ground symbol makes its net the ground, whatever a label calls it.
      if (net.grounded)
        for (const std::string& name : net.names)
          if (!is_ground_name(name)) {
            name_told(net, name,
                      "net named both " + name + " and the ground, as a ground symbol is on it");
            break;
          }
      if (net.names.size() >= 2)
        name_told(net, net.names[1], "net named both " + net.names[0] + " and " + net.names[1]);
    }
  }

  // Tells `message` where the label that gives `net` the name `name` stands.
  void name_told(const Net& net, const std::string& name, const std::string& message) {
    for (const Touch& t : c_.tracer().touches()) {
      if (c_.net_of_group(t.group) != &net || net_key(t.word) != net_key(name)) continue;
      const Label& label = c_.labels().all()[static_cast<size_t>(t.label)];
      add(label.col, label.row, Severity::kWarning, "net-named-twice", message);
      return;
    }
  }

  // Registered symbols that no longer stand whole. One whose cells on the sheet are intact but
  // that reaches past its last column lost the cells there when it was saved (the screen shows
  // columns 75..79, the text file keeps 0..74): that is told where the lost cells begin on the
  // screen, or at its reference point when none of them is on it (all in the hidden column).
  void overdrawn() {
    const Page& page = c_.page();
    for (int row = kSheetTop; row <= kSheetBottom; ++row) {
      for (int col = 0; col < kAnchorColumns; ++col) {
        const int16_t entry = page.occupied[cell_position(col, row)];
        if (!is_record(entry) || component[entry][0] == 0 || symbol_appears(page, entry, col, row))
          continue;
        bool intact = true, past = false;
        std::pair<int, int> cut(row, col);  // (row, col) of the first lost cell on the screen
        bool seen = false;
        for_each_symbol_cell(entry, col, row, [&](int c, int r, uint8_t code) {
          if (c < kSheetColumns) {
            intact = intact && sheet_code(page, c, r) == code;
            return;
          }
          past = true;
          const bool shown = c < kAnchorColumns && r >= kSheetTop && r <= kSheetBottom;
          if (shown && (!seen || std::pair(r, c) < cut)) cut = std::pair(r, c), seen = true;
        });
        if (intact && past) {
          add(cut.second, cut.first, Severity::kWarning, "symbol-past-last-column",
              std::string(symbol_noun(entry)) + " registered at " + place(col, row) +
                  " reaches past column 75, the last the text file keeps; it is left out");
        } else {
          add(col, row, Severity::kWarning, "overdrawn-symbol",
              std::string(symbol_noun(entry)) + " registered here is overdrawn; it is left out");
        }
      }
    }
  }

  // Pieces that look like symbols but are none: no device stands for them.
  void look_alikes() {
    const Page& page = c_.page();
    std::array<std::array<bool, kMapColumns>, kMapRows> overdrawn{};  // told of on their own
    for (int row = kSheetTop; row <= kSheetBottom; ++row) {
      for (int col = 0; col < kAnchorColumns; ++col) {
        const int16_t entry = page.occupied[cell_position(col, row)];
        if (!is_record(entry) || symbol_appears(page, entry, col, row)) continue;
        for_each_symbol_cell(entry, col, row, [&](int c, int r, uint8_t) {
          if (in_sheet(c, r)) overdrawn[r][c] = true;
        });
      }
    }
    for (const LookAlike& piece : find_look_alikes(page, c_.wiring(), overdrawn))
      add(piece.col, piece.row, Severity::kWarning, "not-a-symbol",
          std::string("looks like ") + piece.what + " but is no registered symbol; it is left out");
  }

  // Labels of parts that no symbol took: too far from a symbol of their kind that has none, or
  // with no such symbol at all.
  void part_labels() {
    const auto& labels = c_.labels().all();
    std::vector<bool> told(labels.size(), false);
    for (const Device& d : c_.devices())
      if (d.label >= 0) told[static_cast<size_t>(d.label)] = true;
    for (size_t l = 0; l < labels.size(); ++l)
      if (c_.tracer().names_net(static_cast<int>(l))) told[l] = true;
    for (const Device& d : c_.devices()) {
      if (d.label >= 0) continue;
      int best = -1, best_gap = kLabelReach + 3;
      for (size_t l = 0; l < labels.size(); ++l) {
        if (told[l]) continue;
        const PartLabel says = read_part_label(labels[l].text, d.kind);
        if (says.name.empty() || says.value.empty()) continue;
        const int gap = label_gap(labels[l], d.placement);
        if (gap < best_gap) {
          best = static_cast<int>(l);
          best_gap = gap;
        }
      }
      if (best < 0) continue;
      const Label& label = labels[static_cast<size_t>(best)];
      told[static_cast<size_t>(best)] = true;
      add(first_word_col(label), label.row, Severity::kWarning, "label-too-far",
          "label " + shown(from_first_word(label.text)) + " too far from " + d.name + " (" +
              std::to_string(best_gap) + " cells)");
    }
    for (size_t l = 0; l < labels.size(); ++l)
      if (!told[l] && part_label_kind(labels[l].text))
        add(first_word_col(labels[l]), labels[l].row, Severity::kWarning, "orphan-label",
            "label " + shown(from_first_word(labels[l].text)) + " belongs to no symbol");
  }

  void names_and_values() {
    std::map<std::string, const Device*> first, written;
    for (const Device& d : c_.devices()) {
      if (d.kind == Kind::kGround) continue;  // no name, no value, no line
      const auto [col, row] = place_of(d);
      auto [it, fresh] = first.emplace(folded(d.name), &d);
      if (!fresh) {
        const auto [fc, fr] = place_of(*it->second);
        add(col, row, Severity::kError, "duplicate-name",
            "two symbols named " + d.name + ", the other at " + place(fc, fr));
      }
      // The names of the lines a part is written as, which SPICE wants apart too: a
      // potentiometer R1 is the resistors R1_A and R1_B, and a resistor may be named so.
      for (const SpiceLine& line : device_lines(c_, d).lines) {
        auto [at, own] = written.emplace(folded(line.name), &d);
        if (own || at->second == &d || folded(at->second->name) == folded(d.name)) continue;
        const auto [fc, fr] = place_of(*at->second);
        add(col, row, Severity::kError, "duplicate-name",
            "two symbols written as " + line.name + " (" + at->second->name + " and " + d.name +
                "), the other at " + place(fc, fr));
      }
      if (d.pins.empty()) continue;  // one with no pins is left out
      if (!d.stray.empty()) {
        if (is_passive(d.kind))
          add(col, row, Severity::kError, "not-a-unit",
              shown(d.stray) + " after the value of " + d.name + " is no unit of " +
                  kind_noun(d.kind) + "; it is left out");
        else if (d.value.empty())
          add(col, row, Severity::kError, "unread-value",
              d.name + "'s value " + shown(d.stray) + " is none of " + kind_noun(d.kind) + " (" +
                  value_hint(d.kind) + "); it is left out");
        else
          add(col, row, Severity::kError, "unread-value",
              shown(d.stray) + " after the value of " + d.name + " is no part of " +
                  kind_noun(d.kind) + "'s value (" + value_hint(d.kind) + "); it is left out");
        continue;
      }
      if (const Model* m = find_model(d.value); m && m->kind != d.kind)
        add(col, row, Severity::kError, "wrong-model",
            d.name + " names " + d.value + ", the model of " + kind_noun(m->kind));
      if (!d.value.empty()) continue;
      if (has_model(d.kind))
        add(col, row, Severity::kWarning, "missing-model",
            d.name + " has no model, " + model_of(d) + " is used");
      else if (d.kind == Kind::kOpAmp || d.kind == Kind::kBox)
        add(col, row, Severity::kWarning, "missing-subcircuit",
            d.name + " names no subcircuit, " + model_of(d) + " is used");
      else if (needs_value(d.kind))
        add(col, row, Severity::kError, "missing-value", d.name + " has no value; it is left out");
    }
  }

  // What a value of a part of kind `kind` is, for a message about one that is not.
  static const char* value_hint(Kind kind) {
    switch (kind) {
      case Kind::kVoltageSource:
      case Kind::kCurrentSource:
        return "a number, DC, AC, SIN(...) or PULSE(...)";
      case Kind::kSwitch:
        return "open or closed";
      case Kind::kPotentiometer:
        return "a resistance and a position, 10k 30%";
      case Kind::kTransformer:
        return "a turns ratio and a primary inductance, 1:10 10mH";
      default:
        return "a model";
    }
  }

  const Circuit& c_;
  std::array<std::array<std::pair<int, int>, kMapColumns>, kMapRows> pin_at_;
  std::vector<Finding> found_;
};

}  // namespace

std::vector<Finding> check(const Circuit& circuit) {
  return Checker(circuit).run();
}

std::string format_finding(const Finding& f, bool werror) {
  const bool error = f.severity == Severity::kError || werror;
  return "traxelon.txt:" + std::to_string(f.row) + ":" + std::to_string(f.col + 1) + ": " +
         (error ? "error: " : "warning: ") + f.message + "\n";
}

std::string findings_json(const std::string& file, const std::vector<Finding>& findings,
                          bool werror) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Finding& f : findings)
    list.push_back({{"row", f.row},
                    {"column", f.col + 1},
                    {"severity", f.severity == Severity::kError || werror ? "error" : "warning"},
                    {"code", f.code},
                    {"message", f.message}});
  const nlohmann::ordered_json report = {{"file", file}, {"findings", std::move(list)}};
  return report.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace traxelon::circuit
