/*
 * Turns a traced page into nets with names. The constructor builds the wiring, labels, tracer and
 * devices, each from the ones before it, and then runs four steps whose order matters. Tracer
 * groups are first joined into sets by name or ground, and the sets become nets_ with
 * net_of_group_ as the way back from a group. The later steps use that table to mark wires and
 * collect the names that labels give. The set of name keys passes from the collecting step to the
 * naming step, so that a generated name cannot repeat one that a label gave.
 */
#include "circuit/circuit.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "circuit/ascii.h"
#include "circuit/netlist.h"
#include "wiring/sheet.h"

namespace traxelon::circuit {

bool is_net_name(std::string_view word) {
  if (word.empty() || word[0] == '.') return false;  // a dot begins SPICE's commands
  bool alnum = false;
  // V+ and 3.3V pass; +- has only allowed characters but fails at the end for want of a letter or
  // digit.
  for (char c : word) {
    if (!is_alnum(c) && c != '_' && c != '+' && c != '-' && c != '.') return false;
    alnum |= is_alnum(c);
  }
  return alnum;
}

bool is_ground_name(std::string_view word) {
  const std::string w = folded(word);
  return w == "gnd" || w == "vss" || w == "0";
}

// Names are compared by this key and not as written: Vcc and VCC share one key, and GND and 0 both
// give "0".
std::string net_key(std::string_view name) {
  return is_ground_name(name) ? "0" : folded(name);
}

namespace {

// The first of N001, N002, ... from `next` on that is not taken; takes it.
std::string take_free_number(int& next, std::set<std::string>& taken) {
  // `next` stays at the number just taken; the following call finds it in `taken` and moves on
  // from there. Past 999 the name simply grows, to N1000.
  for (;; ++next) {
    char name[16];
    std::snprintf(name, sizeof name, "N%03d", next);
    if (taken.insert(folded(name)).second) return name;
  }
}

}  // namespace

Circuit::Circuit(const Page& page)
    : page_(page),
      wiring_(page),
      labels_(page, wiring_),
      tracer_(page, wiring_, labels_),
      devices_(find_devices(wiring_, labels_, tracer_)) {
  // Nets must exist before the next two steps look them up through net_of_group_, and every given
  // name must be in `taken` before the first name is generated.
  gather_nets(join_named_groups());
  mark_wired_nets();
  std::set<std::string> taken = list_given_names();
  name_nets(taken);
}

DisjointSets Circuit::join_named_groups() const {
  DisjointSets named(static_cast<size_t>(tracer_.groups()));
  std::map<std::string, int> group_named;  // a name's key: the first group it names
  for (const Touch& t : tracer_.touches()) {
    if (!is_net_name(t.word)) continue;
    const std::string key = net_key(t.word);
    // emplace leaves an existing entry alone, so the map keeps the first group of a name and each
    // later one is joined to that.
    auto [it, fresh] = group_named.emplace(key, t.group);
    if (fresh) continue;
    named.join(it->second, t.group);
  }
  // A ground symbol names its net the ground.
  for (const Device& d : devices_) {
    if (d.kind != Kind::kGround) continue;
    for (const DevicePin& pin : d.pins) {
      // Ground symbols share the key "0" with the labels GND, VSS and 0, so all of them end in one
      // set, even with no wire between them.
      auto [it, fresh] = group_named.emplace("0", pin.group);
      if (!fresh) named.join(it->second, pin.group);
    }
  }
  return named;
}

void Circuit::gather_nets(const DisjointSets& named) {
  const auto groups = static_cast<size_t>(tracer_.groups());
  std::vector<std::vector<PinRef>> pins_of(groups);
  for (size_t d = 0; d < devices_.size(); ++d)
    for (size_t p = 0; p < devices_[d].pins.size(); ++p)
      pins_of[static_cast<size_t>(devices_[d].pins[p].group)].push_back(
          {static_cast<int>(d), static_cast<int>(p)});
  std::vector<std::vector<const Touch*>> touches_of(groups);
  for (const Touch& t : tracer_.touches()) touches_of[static_cast<size_t>(t.group)].push_back(&t);

  std::vector<int> net_of_root(groups, -1);  // by the smallest group of a named set: its net
  for (size_t g = 0; g < groups; ++g) {
    // A group of wire alone makes no net. Nothing can have joined it to another group either, so
    // its entry stays -1.
    if (pins_of[g].empty() && touches_of[g].empty()) continue;
    // A reference into the table: the first group of a set that gets here creates the net and
    // stores its index for the rest. With groups 2 and 5 joined, 2 creates it and 5 adds to it.
    int& n = net_of_root[static_cast<size_t>(named.find(static_cast<int>(g)))];
    if (n < 0) {
      n = static_cast<int>(nets_.size());
      nets_.emplace_back();
    }
    // Taken only after emplace_back, which may move the nets in memory.
    Net& net = nets_[static_cast<size_t>(n)];
    net.pins.insert(net.pins.end(), pins_of[g].begin(), pins_of[g].end());
    for (const PinRef& p : pins_of[g])
      net.grounded |= devices_[static_cast<size_t>(p.device)].kind == Kind::kGround;
    for (const Touch* t : touches_of[g])
      if (is_net_name(t->word)) net.labels.push_back(t->label);
  }
  net_of_group_.assign(groups, -1);
  for (size_t g = 0; g < groups; ++g)
    net_of_group_[g] = net_of_root[static_cast<size_t>(named.find(static_cast<int>(g)))];
}

// Each wire cell is asked for its left and its upper side, so that both nets are marked where the
// line across and the line down belong to different groups.
void Circuit::mark_wired_nets() {
  for (int row = wiring::kSheetTop; row <= wiring::kSheetBottom; ++row)
    for (int col = 0; col < wiring::kSheetColumns; ++col)
      if (wiring_.is_wire(col, row))
        for (wiring::Side side : {wiring::kLeft, wiring::kUp})
          if (const int n = net_of_group_[static_cast<size_t>(tracer_.group_at(col, row, side))];
              n >= 0)
            nets_[static_cast<size_t>(n)].wired = true;
}

std::set<std::string> Circuit::list_given_names() {
  std::vector<std::vector<std::pair<int, std::string>>> given(nets_.size());
  for (const Touch& t : tracer_.touches())
    if (const int n = net_of_group_[static_cast<size_t>(t.group)]; n >= 0 && is_net_name(t.word))
      given[static_cast<size_t>(n)].emplace_back(t.label, t.word);
  std::set<std::string> taken;
  for (size_t n = 0; n < nets_.size(); ++n) {
    Net& net = nets_[n];
    // A label that touches the net in several places was added once for each; unique drops only
    // neighbours, hence the sort first.
    std::sort(net.labels.begin(), net.labels.end());
    net.labels.erase(std::unique(net.labels.begin(), net.labels.end()), net.labels.end());
    // Sorts by label alone; the stable sort keeps words of one label in the order of the touches.
    std::stable_sort(given[n].begin(), given[n].end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [label, word] : given[n]) {
      const std::string key = net_key(word);
      taken.insert(key);
      // Compares keys, so Vcc followed by VCC keeps only the first spelling.
      if (std::none_of(net.names.begin(), net.names.end(),
                       [&](const std::string& w) { return net_key(w) == key; }))
        net.names.push_back(word);
    }
  }
  return taken;
}

void Circuit::name_nets(std::set<std::string>& taken) {
  int next = 1;
  for (Net& net : nets_) {
    // Ground wins over other names: a net labelled both VCC and GND is "0". Only one net can get
    // it, since join_named_groups has put all grounds together.
    if (net.grounded || std::any_of(net.names.begin(), net.names.end(),
                                    [](const std::string& w) { return is_ground_name(w); }))
      net.name = "0";
    else if (!net.names.empty())
      net.name = net.names.front();
    else if (std::string name = take_pin_name(net, taken); !name.empty())
      net.name = std::move(name);
    else
      net.name = take_free_number(next, taken);
  }
}

// A pin's name stays the same while that pin's net does, wherever the drawing grows: the first pin
// by device name and pin number, of the parts whose labels name them before those named by their
// place.
std::string Circuit::take_pin_name(const Net& net, std::set<std::string>& taken) const {
  // Sorts a copy, as the net's own pin order must stay.
  std::vector<PinRef> pins = net.pins;
  std::sort(pins.begin(), pins.end(), [&](const PinRef& a, const PinRef& b) {
    const Device& da = devices_[static_cast<size_t>(a.device)];
    const Device& db = devices_[static_cast<size_t>(b.device)];
    if (da.named != db.named) return da.named;
    if (da.name != db.name) return name_before(da.name, db.name);
    return a.pin < b.pin;
  });
  for (const PinRef& p : pins) {
    const Device& d = devices_[static_cast<size_t>(p.device)];
    std::string name = d.name + "_" + std::to_string(d.pins[static_cast<size_t>(p.pin)].number);
    // If a label elsewhere already says R1_2, that pin is passed over and the next one tried; when
    // none is left, the caller falls back to an N-number.
    if (taken.insert(folded(name)).second) return name;
  }
  return "";
}

}  // namespace traxelon::circuit
