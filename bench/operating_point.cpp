// The DC operating point of each example that simulates, and of two full pages, three ways:
//  - `traxelon simulate DIR` as a process, from its start to its exit;
//  - F5 in the editor: the real loop, run headless on the loaded pair, from the moment the key
//    (its 0 and scan code 63, as the terminal sends them) arrives to the next time the loop
//    waits for input with the values on its screen, which is when a terminal would be sent the
//    screen; beside it the library's share, the analysis alone (simulate_circuit), and what
//    comes after the wait: the painter working out the bytes of the update for a
//    tmux-256color terminal, and how many they are;
//  - `ngspice -b -r FILE` of the same deck the program gives the library, with ".op" as its
//    analysis, from its start to its exit.
// Every figure is the median of ROUNDS interleaved rounds (each round runs every measure of
// every drawing once, in turn) and their range. The first F5 of the process, which also loads
// and starts the library, is told apart.
//
// The full pages, over the drawing area as far as the pair keeps it (rows 2..24, columns
// 0..74): six dividers (full_page) and 43 resistors in twelve chains (ladder_page).
//
// Usage: traxelon_bench_operating_point TRAXELON EXAMPLES ROUNDS [WRITE_PAGE_DIR]
// With WRITE_PAGE_DIR, only writes the full pages' pairs into its dividers/ and ladder/.
#include "interaction/operating_point.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "circuit/check.h"
#include "circuit/circuit.h"
#include "circuit/netlist.h"
#include "display/console.h"
#include "display/keys.h"
#include "display/painter.h"
#include "display/terminal_info.h"
#include "files/schematic.h"
#include "interaction/editor.h"
#include "page/page.h"
#include "simulation/circuit_simulation.h"
#include "simulation/deck.h"
#include "spawn.h"
#include "timing.h"
#include "wiring/components.h"

namespace {

using namespace traxelon;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "operating point bench: %s\n", why.c_str());
  std::exit(1);
}

void put(Page& page, int col, int row, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) page.map[col + static_cast<int>(i)][row] = text[i];
}

void place(Page& page, int record, int col, int row) {
  wiring::for_each_symbol_cell(record, col, row,
                               [&](int c, int r, uint8_t code) { page.map[c][r] = code; });
  page.occupied[cell_position(col, row)] = static_cast<int16_t>(record);
}

// Divider `n` on rows y + 1 .. y + 8 (.. y + 13 with a ground symbol) and columns x - 1 ..
// x + 22: the source V<n> of n + 4 volts on the left, R<n+6> 1k across the top to the output
// A<n>, R<n> of n k down to the bottom wire, which goes on to a GND label or carries a ground
// symbol.
void divider(Page& page, int n, int x, int y, bool ground_symbol) {
  place(page, 17, x + 1, y);  // its leads' '+' at (x + 1, y + 1) and (x + 1, y + 8)
  put(page, x + 5, y + 5, "V" + std::to_string(n) + " " + std::to_string(n + 4));
  put(page, x + 2, y + 1, "--");
  place(page, 0, x + 3, y + 1);  // x + 4 .. x + 16
  put(page, x + 7, y + 2, "R" + std::to_string(n + 6) + " 1k");
  place(page, 1, x + 16, y + 1);  // rows y + 2 .. y + 8
  put(page, x + 18, y + 5, "R" + std::to_string(n) + " " + std::to_string(n) + "k");
  put(page, x + 17, y + 1, "--A" + std::to_string(n));
  put(page, x + 2, y + 8, "--------------");
  if (ground_symbol) {
    put(page, x + 8, y + 8, "+");
    place(page, 16, x + 8, y + 8);  // rows y + 9 .. y + 13
  } else {
    put(page, x + 17, y + 8, "--GND");
  }
}

// Six dividers in two bands of three: the upper grounded by GND labels (rows 2..9), the lower
// by ground symbols (rows 12..24).
Page full_page() {
  Page page;
  init_page(page);
  for (int i = 0; i < 3; ++i) {
    divider(page, 1 + i, 1 + 25 * i, 1, false);  // rows 2..9
    divider(page, 4 + i, 1 + 25 * i, 11, true);  // rows 12..24
  }
  return page;
}

// Rows 2, 4, .., 24 each a chain of 1k resistors from a label A to a label GND, the label of each
// resistor above it: four resistors a chain on rows 2..14, three on rows 16..24 beside the source
// V1 of 10 V from A to GND. The most parts and nets a page holds.
Page ladder_page() {
  Page page;
  init_page(page);
  int serial = 0;
  for (int row = 2; row <= 24; row += 2) {
    const int first = row < 16 ? 0 : 1;
    put(page, 18 * first, row, "A-");
    for (int i = first; i < 4; ++i) {
      const int ref = 1 + 18 * i;
      place(page, 0, ref, row);
      put(page, ref + 3, row - 1, "R" + std::to_string(++serial) + " 1k");
      put(page, ref + 14, row, i < 3 ? "-----" : "---GND");
    }
  }
  place(page, 17, 2, 15);  // its leads' '+' at (2, 16) and (2, 23)
  put(page, 3, 16, "--A");
  put(page, 3, 23, "--GND");
  put(page, 6, 20, "V1 10");
  return page;
}

void copy_pair(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const char* name : {"traxelon.txt", "traxelon.dat"})
    fs::copy_file(from / name, to / name, fs::copy_options::overwrite_existing);
}

struct Done {};

// Plays F5 into the editor: at the first wait (the pair loaded and shown) the key arrives; at
// the next wait the loop has done with it, and the screen it would show is taken.
class F5Backend final : public Backend {
 public:
  bool mouse_present() override { return true; }
  // The console shows the display just before each wait: the time runs until the one after F5.
  void show(const Display& display) override {
    if (!pressed_) {
      before = display;
      return;
    }
    ms = ms_since(at_);
    shown = display;
    throw Done{};
  }
  void collect(InputSink& sink, bool wait) override {
    if (!wait) return;
    pressed_ = true;
    at_ = Clock::now();
    sink.key_arrived(0);
    sink.scan_code_arrived(keys::kF5);
  }
  void end(const std::string&, const std::string&) override {}

  double ms = 0;
  Display before, shown;

 private:
  bool pressed_ = false;
  Clock::time_point at_;
};

std::string menu_bar(const Display& d) {
  std::string text;
  for (int col = 0; col < kColumns; ++col) text += static_cast<char>(d.at(col, 0) & 0xFF);
  return text;
}

// The values on the screen: runs of cells in their colours.
int values_shown(const Display& d) {
  int runs = 0;
  for (int row = 1; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col)
      if (d.at(col, row) >> 8 == OperatingPointView::kColours >> 8 &&
          (col == 0 || d.at(col - 1, row) >> 8 != OperatingPointView::kColours >> 8))
        ++runs;
  return runs;
}

struct Press {
  double ms = 0;
  int values = 0;    // the values it showed
  std::string said;  // the menu bar, when it changed (values left out for want of room)
  double paint_ms = 0;
  size_t bytes = 0;  // of the update that shows the values
};

// One F5 in a fresh run of the editor on the pair in `dir`, which must show values; the update
// worked out with `caps`.
Press press_f5(const fs::path& dir, const std::string& name, const Capabilities& caps) {
  fs::current_path(dir);
  F5Backend backend;
  {
    Console con(backend);
    Page page;
    try {
      run_editor(page, con);
    } catch (const Done&) {
    } catch (const ProcessEnd&) {
      fail(name + ": the editor ended");
    }
  }
  const int shown = values_shown(backend.shown);
  const std::string bar = menu_bar(backend.shown);
  if (shown == 0) fail(name + ": F5 showed no values; the menu bar: " + bar);
  Shown terminal;
  paint(caps, terminal, backend.before);
  const auto start = Clock::now();
  const size_t bytes = paint(caps, terminal, backend.shown).size();
  return {backend.ms, shown, bar != menu_bar(backend.before) ? bar : "", ms_since(start), bytes};
}

// A drawing measured. Its circuit refers to its page, so a case stays where it was made.
struct Case {
  Case(std::string n, fs::path d, const Page& p)
      : name(std::move(n)), dir(std::move(d)), page(p), circuit(page) {}
  Case(const Case&) = delete;
  Case& operator=(const Case&) = delete;
  std::string name;
  fs::path dir;   // a copy of the pair
  fs::path deck;  // the deck with ".op", for ngspice -b
  Page page;      // as read from the pair
  circuit::Circuit circuit;
  int nets = 0, devices = 0, values = 0;
  std::string said;  // what F5 said on the menu bar
  size_t bytes = 0;
  std::vector<double> process, f5, library, paint, batch;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5) {
    const fs::path dir = argv[4];
    fs::create_directories(dir / "dividers");
    fs::create_directories(dir / "ladder");
    if (save_pair(full_page(), (dir / "dividers").string()) != PairWrite::kDone ||
        save_pair(ladder_page(), (dir / "ladder").string()) != PairWrite::kDone)
      fail("cannot write the full pages into " + dir.string());
    return 0;
  }
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s TRAXELON EXAMPLES ROUNDS [WRITE_PAGE_DIR]\n", argv[0]);
    return 2;
  }
  const std::string traxelon = fs::absolute(argv[1]).string();
  const fs::path examples = fs::absolute(argv[2]);
  const int rounds = std::atoi(argv[3]);
  const fs::path work =
      fs::temp_directory_path() / ("traxelon-bench-op-" + std::to_string(getpid()));
  const fs::path here = fs::current_path();

  std::vector<std::string> names = {
      "divider",       "rc-lowpass",    "common-emitter", "half-wave-rectifier",
      "mosfet-switch", "potentiometer", "transformer"};
  std::deque<Case> cases;
  for (const std::string& name : names) {
    Page page;
    init_page(page);
    if (!read_pair(page, (examples / name).string()).text) fail("cannot read examples/" + name);
    copy_pair(examples / name, work / name);
    cases.emplace_back(name, work / name, page);
  }
  const struct {
    const char* name;
    const char* dir;
    Page page;
  } pages[] = {{"a full page: 6 dividers", "full-dividers", full_page()},
               {"a full page: 43 resistors in 12 chains", "full-ladder", ladder_page()}};
  for (const auto& p : pages) {
    const fs::path dir = work / p.dir;
    fs::create_directories(dir);
    if (save_pair(p.page, dir.string()) != PairWrite::kDone) fail("cannot write " + dir.string());
    Page page;
    init_page(page);
    read_pair(page, dir.string());
    cases.emplace_back(p.name, dir, page);
  }
  for (Case& c : cases) {
    for (const circuit::Finding& f : circuit::check(c.circuit))
      if (f.severity == circuit::Severity::kError) fail(c.name + ": " + f.message);
    const auto deck = simulation::checked_deck(circuit::netlist(c.circuit));
    if (!deck.problem.empty()) fail(c.name + ": " + deck.problem);
    c.deck = c.dir / "deck.cir";
    std::ofstream out(c.deck);
    for (size_t i = 0; i + 1 < deck.lines.size(); ++i) out << deck.lines[i] << '\n';
    out << ".op\n" << deck.lines.back() << '\n';
    c.devices = static_cast<int>(c.circuit.devices().size());
    for (const circuit::Net& net : c.circuit.nets())
      if (net.name != "0" && !net.pins.empty()) ++c.nets;
  }

  const std::optional<TerminalInfo> terminal = lookup_terminal("tmux-256color");
  if (!terminal) fail("no terminfo entry for tmux-256color");
  // The first F5 of the process loads and starts the library.
  const double first = press_f5(cases[0].dir, cases[0].name, terminal->caps).ms;

  for (int round = 0; round < rounds; ++round) {
    for (Case& c : cases) {
      const std::string raw = (c.dir / "out.raw").string();
      // The order of the measures turns with the round.
      for (int k = 0; k < 3; ++k) {
        switch ((round + k) % 3) {
          case 0: {
            const auto start = Clock::now();
            if (bench::run_quietly({traxelon, "simulate", c.dir.string()}) != 0)
              fail(c.name + ": traxelon simulate failed");
            c.process.push_back(ms_since(start));
            break;
          }
          case 1: {
            const Press press = press_f5(c.dir, c.name, terminal->caps);
            c.f5.push_back(press.ms);
            c.paint.push_back(press.paint_ms);
            c.bytes = press.bytes;
            c.values = press.values;
            c.said = press.said;
            const auto start = Clock::now();
            const auto op = simulation::simulate_circuit(c.circuit, simulation::Analysis{},
                                                         OperatingPointView::kTimeLimit);
            c.library.push_back(ms_since(start));
            if (!op.error.empty()) fail(c.name + ": " + op.error);
            break;
          }
          default: {
            const auto start = Clock::now();
            if (bench::run_quietly({"ngspice", "-b", "-r", raw, c.deck.string()}) != 0)
              fail(c.name + ": ngspice -b failed");
            c.batch.push_back(ms_since(start));
          }
        }
      }
    }
  }
  fs::current_path(here);
  fs::remove_all(work);

  std::printf("the first F5 of the process (the library loaded and started): %.1f ms\n\n", first);
  std::printf(
      "| drawing | nets, devices, values shown | `traxelon simulate` | F5 to the values | of it, "
      "the analysis | then the painter, bytes | `ngspice -b` |\n"
      "|---|---:|---:|---:|---:|---:|---:|\n");
  auto cell = [](const std::vector<double>& samples, const char* format) {
    const bench::Spread s = bench::spread(samples);
    char text[64];
    std::snprintf(text, sizeof text, format, s.median, s.low, s.high);
    return std::string(text);
  };
  for (const Case& c : cases)
    std::printf("| %s | %d, %d, %d | %s | %s | %s | %s, %zu | %s |\n", c.name.c_str(), c.nets,
                c.devices, c.values, cell(c.process, "%.1f (%.1f..%.1f)").c_str(),
                cell(c.f5, "%.2f (%.2f..%.2f)").c_str(),
                cell(c.library, "%.2f (%.2f..%.2f)").c_str(),
                cell(c.paint, "%.3f (%.3f..%.3f)").c_str(), c.bytes,
                cell(c.batch, "%.1f (%.1f..%.1f)").c_str());
  std::printf("\n");
  for (const Case& c : cases)
    if (!c.said.empty()) std::printf("F5 on %s said: %s\n", c.name.c_str(), c.said.c_str());
  for (const Case& c : cases)
    if (c.name.rfind("a full page", 0) == 0) {
      const bench::Spread s = bench::spread(c.f5);
      std::printf("F5 on %s: %.2f ms, at most %.2f ms; the goal is 100 ms: %s\n", c.name.c_str(),
                  s.median, s.high, s.high <= 100 ? "met" : "NOT met");
    }
  return 0;
}
