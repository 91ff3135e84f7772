// The wiring check of a drawing: what in it is probably not what was meant, each finding at a
// cell of the text file, with a short code that stays the same for tools.
//
// Errors: a wire end that touches nothing (with a hint when a lead end or another wire is one
// cell further on, a gap in a box's outline is there, or it stands against a wire it does not
// join), a pin that touches no wire and no label, a box that nothing reaches (it has no pins,
// and the netlist leaves it out), a net with only one connection (a pin or a label naming it),
// a part whose pins are all on one net (or a transformer's winding whose two ends are), two
// parts with the same name or whose SPICE lines would share one, a diode, transistor or MOSFET
// naming a model of the library that is another kind of part's, a resistor, capacitor,
// inductor, source, potentiometer or transformer without a value, or with text after it that
// is no unit of its kind or not read as part of its value (the netlist leaves it out).
// Warnings: a crossing where three or four wires end, or next to where one of them ends,
// without a +; a registered symbol overdrawn so that its cells no longer hold its characters,
// or one that reaches past the text file's last column (told where its lost cells begin); a
// piece of the picture that looks like a symbol but is none; a part label that belongs to no
// symbol, or stands too far from its own; a diode, transistor, MOSFET or amplifier whose label
// names no model or subcircuit; a net with two names, or named by a label and grounded by a
// ground symbol.
#pragma once

#include <string>
#include <vector>

#include "circuit/circuit.h"

namespace traxelon::circuit {

enum class Severity { kWarning, kError };

struct Finding {
  int col = 0, row = 0;  // the page's cell
  Severity severity = Severity::kError;
  const char* code = "";  // short and stable, for tools: "dangling-wire", "shorted-part", ...
  std::string message;
};

// In reading order of their cells; at one cell errors first.
std::vector<Finding> check(const Circuit& circuit);

// "traxelon.txt:ROW:COLUMN: error: message\n", ROW the line of the text file and COLUMN its
// column, both from 1; warnings as errors when `werror`.
std::string format_finding(const Finding& finding, bool werror);

// The findings as one JSON object, for tools: {"file": FILE, "findings": [{"row", "column",
// "severity", "code", "message"}, ...]}, rows and columns of the text file from 1, and the
// warnings as errors when `werror`. Pure ASCII, one line.
std::string findings_json(const std::string& file, const std::vector<Finding>& findings,
                          bool werror);

}  // namespace traxelon::circuit
