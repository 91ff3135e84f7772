// The menu bar template, row 0 as one line, and the cells of its symbols and words, found in
// that line: what the renderer paints, where a click takes a symbol up (page/menu_sets.h,
// init_page) and where it runs a command (the click path), and where a message or the "Place"
// flag goes, all come from this one line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace traxelon::menu_bar {

// Three blanks; the 16 symbols, each its letter and an arrow and one blank; the words Save,
// Load, Quit and Help, each followed by a blank; one more blank; the flag Pick; four blanks.
// '>' '_' '^' '<' stand for the arrow glyphs 26, 25, 24, 27.
inline constexpr std::string_view kTemplate =
    "   R> R_ C> C_ D> D_ T> T^ T_ T< I> I_ L> L_ O> O< Save Load Quit Help  Pick    ";
static_assert(kTemplate.size() == 80);

constexpr bool is_arrow(char ch) {
  return ch == '>' || ch == '_' || ch == '^' || ch == '<';
}

// The character code a template character shows as.
constexpr int16_t glyph(char ch) {
  switch (ch) {
    case '>':
      return 26;
    case '_':
      return 25;
    case '^':
      return 24;
    case '<':
      return 27;
    default:
      return ch;
  }
}

// The cells of row 0 from `first` to `last`.
struct Zone {
  int first = -1, last = -1;
  constexpr bool holds(int cell) const { return cell >= first && cell <= last; }
};

// The cells `word` takes on the menu bar.
constexpr Zone word(std::string_view w) {
  const size_t at = kTemplate.find(w);
  if (at == std::string_view::npos) return {};
  return {static_cast<int>(at), static_cast<int>(at + w.size()) - 1};
}

// The command zones a click runs, and the flag.
inline constexpr Zone kSave = word("Save"), kLoad = word("Load"), kQuit = word("Quit"),
                      kHelp = word("Help"), kPick = word("Pick");

// The cell of the letter of symbol `i` (0-based, in the template's order), which anchors the
// symbol's record; -1 past the last.
constexpr int symbol_cell(int i) {
  for (size_t cell = 0; cell + 1 < kTemplate.size(); ++cell)
    if (kTemplate[cell] != ' ' && is_arrow(kTemplate[cell + 1]) && i-- == 0)
      return static_cast<int>(cell);
  return -1;
}

constexpr int count_symbols() {
  int n = 0;
  while (symbol_cell(n) >= 0) ++n;
  return n;
}
inline constexpr int kSymbols = count_symbols();

// The cells of every symbol's letter and arrow.
inline constexpr Zone kSymbolCells = {symbol_cell(0), symbol_cell(kSymbols - 1) + 1};

// The template gives the zones the editor has always had.
static_assert(kSave.first == 51 && kSave.last == 54);
static_assert(kLoad.first == 56 && kLoad.last == 59);
static_assert(kQuit.first == 61 && kQuit.last == 64);
static_assert(kHelp.first == 66 && kHelp.last == 69);
static_assert(kPick.first == 72 && kPick.last == 75);
constexpr bool symbols_every_third_cell() {
  for (int i = 0; i < kSymbols; ++i)
    if (symbol_cell(i) != 3 * (i + 1)) return false;
  return true;
}
static_assert(kSymbols == 16 && symbols_every_third_cell());
static_assert(kSymbolCells.first == 3 && kSymbolCells.last == 49);

}  // namespace traxelon::menu_bar
