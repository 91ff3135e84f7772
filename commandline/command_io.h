// What the commands share: reading the pair of a directory, and writing what they make of it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "circuit/circuit.h"
#include "page/page.h"

namespace traxelon {

// The system's reason for errno `error`.
std::string reason(int error);

// The pair in `dir`, read as Load reads it; null, after saying why, when the picture cannot be
// read. Without the data file no symbol is registered, which the commands about the circuit
// (`about_circuit`) say.
std::unique_ptr<Page> read_drawing(const std::string& dir, bool about_circuit);

// Says the check's findings of `circuit` on standard error, as check prints them, each after
// `prefix` (the directory, when several are read); whether one of them is an error.
bool told_check_errors(const circuit::Circuit& circuit, const std::string& prefix = "");

// Writes `bytes` to standard output (`path` empty) or to the file `path`, replaced safely, never
// over the pair in `dir` (`doing` tells what the command does with it); 0, or 1 after saying why.
int write_result(const std::string& path, const std::string& dir, std::string_view bytes,
                 const char* doing);

}  // namespace traxelon
