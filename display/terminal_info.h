// What terminfo says about a terminal type, looked up without touching the terminal.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/input_decoder.h"

namespace traxelon {

struct TerminalInfo {
  bool addressable = false;     // it can put the cursor anywhere, so a screen can be drawn
  bool mouse = false;           // it has a mouse capability
  std::vector<KeyString> keys;  // its key strings for the extended keys
};

// The terminfo entry of `term`, or nothing when there is none.
std::optional<TerminalInfo> lookup_terminal(const std::string& term);

// Whether a terminal of type `term` can report the mouse to us: its terminfo entry says so, or
// it is one of the xterm-compatible families. The Linux console cannot (its mouse comes from
// a daemon, not through the terminal).
bool reports_mouse(std::string_view term, bool terminfo_mouse);

}  // namespace traxelon
