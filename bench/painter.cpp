// The painter's own cost: for a drawing (examples/amplifier) on each terminal type, the bytes of
// each update and the median time of working them out, over many runs. The updates: a typed
// character, each of the four page shifts, the drawing loaded over a blank page, and the first
// paint.
#include "display/painter.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/console.h"
#include "display/screen.h"
#include "display/scripted.h"
#include "display/terminal_info.h"
#include "files/schematic.h"
#include "page/page.h"
#include "page/shift.h"
#include "timing.h"

namespace {

using namespace traxelon;

Display shown(const Page& page) {
  ScriptedBackend backend;
  Console con(backend);
  screen(page, con);
  Display d = con.display();
  d.cursor_col = 41;
  d.cursor_row = 13;
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 2000;
  Page blank;
  init_page(blank);
  Page drawing = blank;
  if (!read_pair(drawing, TRAXELON_SOURCE_DIR "/examples/amplifier").text) {
    std::fprintf(stderr, "painter bench: cannot read examples/amplifier\n");
    return 1;
  }
  const Display empty = shown(blank), page = shown(drawing);
  Display typed = page;
  typed.at(40, 12) = 0x1F00 | 'a';
  typed.cursor_col = 42;
  struct Update {
    const char* what;
    const Display* from;  // what the terminal shows before; nothing: not known
    Display to;
  };
  std::vector<Update> updates = {{"first paint", nullptr, page},
                                 {"a typed character", &page, typed},
                                 {"the drawing loaded over a blank page", &empty, page}};
  for (auto [what, code] : {std::pair{"Ctrl+R (shift right)", 18},
                            {"Ctrl+L (shift left)", 12},
                            {"Ctrl+U (shift up)", 21},
                            {"Ctrl+D (shift down)", 4}}) {
    Page moved = drawing;
    shift_page(moved, code);
    updates.push_back({what, &page, shown(moved)});
  }
  for (const char* term : {"tmux-256color", "xterm-256color"}) {
    std::optional<TerminalInfo> info = lookup_terminal(term);
    if (!info) {
      std::fprintf(stderr, "painter bench: no terminfo entry for %s\n", term);
      return 1;
    }
    for (const Update& u : updates) {
      Shown before;
      if (u.from) paint(info->caps, before, *u.from);
      size_t bytes = 0;
      const double us = bench::median_time<std::micro>(runs, [&] {
        Shown s = before;
        bytes = paint(info->caps, s, u.to).size();
      });
      std::printf("painter: %-15s %-38s %5zu bytes %8.1f us\n", term, u.what, bytes, us);
    }
  }
}
