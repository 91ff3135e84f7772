/*
 * Turns a simulation's traces into text along two separate paths. The operating point is gathered
 * into rows first, so that the widest name and value are known before a line is written. For an
 * analysis over time or frequency, probe_columns() builds the columns and csv() writes them; csv()
 * counts on the scale being the first column.
 */
#include "simulation/report.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "simulation/numbers.h"

namespace traxelon::simulation {

namespace {

constexpr int kScaleDigits = 9;

struct Row {
  std::string name;
  Engineering value;
  const char* unit;
};

}  // namespace

std::string operating_point_table(const CircuitSimulation& simulation,
                                  const std::vector<const Trace*>& nets, int digits) {
  std::vector<Row> rows;
  for (const Trace& t : simulation.voltages) {
    // Nets are matched by address, so `nets` must point into simulation.voltages itself: a copy of
    // a trace selects nothing.
    if (!nets.empty() && std::find(nets.begin(), nets.end(), &t) == nets.end()) continue;
    rows.push_back({"V(" + t.name + ")", engineering(t.real.empty() ? 0 : t.real[0], digits), "V"});
  }
  if (nets.empty())
    for (const Trace& t : simulation.currents)
      rows.push_back(
          {"I(" + t.name + ")", engineering(t.real.empty() ? 0 : t.real[0], digits), "A"});
  size_t name_width = 0, value_width = 0;
  for (const Row& r : rows) {
    name_width = std::max(name_width, r.name.size());
    value_width = std::max(value_width, r.value.digits.size());
  }
  std::string out;
  for (const Row& r : rows) {
    // With V(OUT) at 8.250 and I(V1) at -375.0 both widths are 6: V(OUT) gets 2 blanks, then 1
    // more before its shorter value.
    out += r.name + std::string(name_width - r.name.size() + 2, ' ');
    out += std::string(value_width - r.value.digits.size(), ' ') + r.value.digits;
    out += " " + r.value.prefix + r.unit + "\n";
  }
  return out;
}

std::vector<Column> probe_columns(const CircuitSimulation& simulation, AnalysisKind kind,
                                  const std::vector<const Trace*>& nets) {
  std::vector<Column> columns;
  const bool ac = kind == AnalysisKind::kAc;
  columns.push_back({ac ? "frequency" : "time", ac ? "Hz" : "s", simulation.scale});
  for (const Trace* t : nets) {
    const std::string quantity = "V(" + t->name + ")";
    if (!ac) {
      columns.push_back({quantity, "V", t->real});
      continue;
    }
    Column gain{quantity, "dB", {}}, phase{quantity, "deg", {}};
    for (size_t i = 0; i < t->real.size(); ++i) {
      const double im = i < t->imag.size() ? t->imag[i] : 0;
      gain.values.push_back(20 * std::log10(std::hypot(t->real[i], im)));
      // atan2 keeps the phase between -180 and 180 degrees, so a curve that passes 180 jumps to
      // the other end.
      phase.values.push_back(std::atan2(im, t->real[i]) * 180 / std::numbers::pi);
    }
    columns.push_back(std::move(gain));
    columns.push_back(std::move(phase));
  }
  return columns;
}

std::string csv(const std::vector<Column>& columns, int digits) {
  std::string out;
  size_t points = 0;
  for (size_t c = 0; c < columns.size(); ++c) {
    out += (c ? "," : "") + columns[c].quantity + "/" + columns[c].unit;
    points = std::max(points, columns[c].values.size());
  }
  out += "\n";
  for (size_t i = 0; i < points; ++i) {
    for (size_t c = 0; c < columns.size(); ++c) {
      if (c) out += ",";
      // A column shorter than the longest leaves its field empty but keeps its comma, so the later
      // columns stay in place.
      if (i < columns[c].values.size())
        out += plain(columns[c].values[i], c == 0 ? kScaleDigits : digits);
    }
    out += "\n";
  }
  return out;
}

}  // namespace traxelon::simulation
