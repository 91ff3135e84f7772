// What terminfo says about a terminal type, looked up without touching the terminal: whether
// it can show the page at all, its mouse and key strings, and every sequence the painter and
// the give-back send (with their padding removed; the parameterised ones evaluated by tiparm).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/input_decoder.h"

namespace traxelon {

// The capabilities the painter uses. An empty string: the terminal lacks it.
struct Capabilities {
  int colours = 0;    // 0 when it has no colour sequences
  bool bce = false;   // erasing fills with the current background colour
  bool am = false;    // writing the last column moves on to the next row
  bool xenl = false;  // ... but only when the next glyph comes (the wrap waits)
  std::string cup;    // cursor to (row, column), parameterised
  std::string hpa;    // cursor to a column of its row, parameterised
  std::string vpa;    // cursor to a row in its column, parameterised
  std::string cuf;    // cursor n columns right, parameterised
  std::string cr, home, cud1, cuu1, cub1, cuf1;
  std::string el;                     // erase to the end of the line
  std::string ech;                    // erase n cells from the cursor, parameterised
  std::string clear;                  // erase the screen and put the cursor home
  std::string smir, rmir, ich1, ich;  // insert mode, or insert one (or n) blank cells
  std::string dch1, dch;              // delete one (or n) cells, the rest of the row moving left
  std::string il1, il, dl1, dl;       // insert or delete one (or n) rows at the cursor's
  std::string csr;                    // the scroll region, parameterised (top, bottom)
  std::string ind, ri;                // scroll the region up (at its bottom) or down (at its top)
  std::string sgr0;         // every attribute off, as sent when the terminal is given back
  std::string sgr0_update;  // the same without the character-set part (we never switch it)
  std::string bold, rev, blink;
  std::string setaf, setab, op;  // colours, parameterised; op: both to the default
  std::string smcup, rmcup, cnorm, bel;

  std::string at(int row, int col) const;         // the cursor to (row, col), 0-based
  std::string column(int col) const;              // hpa, or "" without it
  std::string row(int row) const;                 // vpa, or ""
  std::string right(int n) const;                 // cuf, or ""
  std::string erase(int n) const;                 // ech, or ""
  std::string insert(int n) const;                // ich, or ""
  std::string remove(int n) const;                // dch, or ""
  std::string insert_rows(int n) const;           // il, or ""
  std::string delete_rows(int n) const;           // dl, or ""
  std::string region(int top, int bottom) const;  // csr, or ""
  std::string foreground(int colour) const;
  std::string background(int colour) const;
};

struct TerminalInfo {
  bool addressable = false;     // it can put the cursor anywhere, so a screen can be drawn
  bool mouse = false;           // it has a mouse capability
  std::vector<KeyString> keys;  // its key strings for the extended keys
  Capabilities caps;
};

// The terminfo entry of `term`, or nothing when there is none.
std::optional<TerminalInfo> lookup_terminal(const std::string& term);

// Whether a terminal of type `term` can report the mouse to us: its terminfo entry says so, or
// it is one of the xterm-compatible families. The Linux console cannot (its mouse comes from
// a daemon, not through the terminal).
bool reports_mouse(std::string_view term, bool terminfo_mouse);

}  // namespace traxelon
