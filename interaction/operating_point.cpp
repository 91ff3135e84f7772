#include "interaction/operating_point.h"

#include <string>

#include "circuit/check.h"
#include "circuit/circuit.h"
#include "display/keys.h"
#include "simulation/annotation.h"
#include "simulation/circuit_simulation.h"

namespace traxelon {

namespace {

bool is_f5(const Keystroke& key, const Keystroke& scan) {
  return added_key(key, keys::kExtended) && scan.origin == KeyOrigin::kScanCode &&
         scan.code == keys::kOperatingPoint;
}

// The first error of the check, as check writes it without the file's name: "13:22: error:
// wire end touches nothing".
std::string first_error(const std::vector<circuit::Finding>& findings) {
  for (const circuit::Finding& f : findings)
    if (f.severity == circuit::Severity::kError)
      return std::to_string(f.row) + ":" + std::to_string(f.col + 1) + ": error: " + f.message;
  return "";
}

}  // namespace

void OperatingPointView::key(const Keystroke& key, const Keystroke& scan, const Page& page,
                             Console& con, MenuMessage& message) {
  if (!is_f5(key, scan)) return;
  dismiss(con);
  const circuit::Circuit circuit(page);
  if (const std::string error = first_error(circuit::check(circuit)); !error.empty()) {
    message.show(con, error);
    return;
  }
  const simulation::CircuitSimulation op =
      simulation::simulate_circuit(circuit, simulation::Analysis{}, kTimeLimit);
  if (!op.error.empty()) {
    message.show(con, op.brief);
    return;
  }
  // Only where the screen shows nothing, whatever the page holds (an echo not yet repainted, a
  // screen scrolled by the last cell), and never under the cursor.
  Display& d = con.display();
  const simulation::Notes notes =
      simulation::voltage_notes(circuit, op, kColumns, [&d](int col, int row) {
        const uint8_t ch = static_cast<uint8_t>(d.at(col, row) & 0xFF);
        return (ch != ' ' && ch != 0) || (col + 1 == d.cursor_col && row + 1 == d.cursor_row);
      });
  for (const simulation::Note& note : notes.placed) {
    for (size_t i = 0; i < note.text.size(); ++i) {
      const int col = note.col + static_cast<int>(i);
      uint16_t& cell = d.at(col, note.row);
      const auto value = static_cast<uint16_t>(kColours | static_cast<uint8_t>(note.text[i]));
      shown_.push_back({col, note.row, cell, value});
      cell = value;
    }
  }
  if (notes.unplaced > 0) message.show(con, notes.no_room());
}

void OperatingPointView::dismiss(Console& con) {
  // An echo since (a drag step after the key) may have written over a value: it stays.
  Display& d = con.display();
  for (const Shown& s : shown_)
    if (d.at(s.col, s.row) == s.value) d.at(s.col, s.row) = s.under;
  shown_.clear();
}

}  // namespace traxelon
