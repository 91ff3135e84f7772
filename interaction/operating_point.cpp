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

// A blank or an empty cell: the screen shows nothing there.
bool shows_nothing(uint16_t cell) {
  const auto ch = static_cast<uint8_t>(cell & 0xFF);
  return ch == ' ' || ch == 0;
}

}  // namespace

void OperatingPointView::key(const Keystroke& key, const Keystroke& scan, const Page& page,
                             Console& con, MenuMessage& message) {
  if (!is_f5(key, scan)) return;
  dismiss();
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
  // screen scrolled by the last cell, a marker), and never under the cursor.
  const Display& d = con.shown();
  const simulation::Notes notes =
      simulation::voltage_notes(circuit, op, kColumns, [&d](int col, int row) {
        return !shows_nothing(d.at(col, row)) ||
               (col + 1 == d.cursor_col && row + 1 == d.cursor_row);
      });
  for (const simulation::Note& note : notes.placed)
    for (size_t i = 0; i < note.text.size(); ++i)
      shown_.push_back({note.col + static_cast<int>(i), note.row,
                        static_cast<uint16_t>(kColours | static_cast<uint8_t>(note.text[i]))});
  if (notes.unplaced > 0) message.show(con, notes.no_room());
}

void OperatingPointView::paint(Display& shown) const {
  for (const Shown& s : shown_)
    if (uint16_t& cell = shown.at(s.col, s.row); shows_nothing(cell)) cell = s.value;
}

}  // namespace traxelon
