// Time of tracing a page's circuit, writing its netlist and checking it (as lines and as JSON),
// on the hardest pages: one where every cell is a + (a single net of 1800 cells, a junction at
// each), one of 1000 one-cell wires (1000 nets, each with two dangling ends to report), one full
// of labelled resistors in chains (the most devices and labels a page holds, each label to be
// matched against each part), and the common-emitter example as drawn. Each figure is the
// median of many runs.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "circuit/check.h"
#include "circuit/netlist.h"
#include "files/schematic.h"
#include "timing.h"
#include "wiring/components.h"

namespace {

using namespace traxelon;

Page blank_page() {
  Page page;
  init_page(page);
  return page;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string example = argc > 1 ? argv[1] : "examples/common-emitter";
  const int runs = argc > 2 ? std::atoi(argv[2]) : 200;

  Page plus = blank_page();
  for (int row = 1; row <= 24; ++row)
    for (int col = 0; col < 75; ++col) plus.map[col][row] = '+';

  // A - beside a | joins neither: each cell is a wire of its own.
  Page single = blank_page();
  for (int n = 0; n < 1000; ++n) {
    const int row = 1 + n / 75, col = n % 75;
    single.map[col][row] = (col + row) % 2 ? '|' : '-';
  }

  // Every other row four resistors joined end to end between the labels A and B, a label above
  // each: 48 devices and their 48 labels.
  Page chains = blank_page();
  int serial = 0;
  for (int row = 2; row <= 24; row += 2) {
    for (int i = 0; i < 4; ++i) {
      const int ref = 1 + 18 * i;
      wiring::for_each_symbol_cell(0, ref, row,
                                   [&](int c, int r, uint8_t code) { chains.map[c][r] = code; });
      chains.occupied[cell_position(ref, row)] = 0;
      const std::string label = "R" + std::to_string(++serial) + " 1k";
      for (size_t k = 0; k < label.size(); ++k) chains.map[ref + 3 + int(k)][row - 1] = label[k];
      for (int c = ref + 14; c <= ref + 18 && c < 74; ++c) chains.map[c][row] = '-';
    }
    chains.map[0][row] = 'A';
    chains.map[1][row] = '-';
    chains.map[74][row] = 'B';
  }

  Page drawn = blank_page();
  if (!read_pair(drawn, example).text) {
    std::fprintf(stderr, "circuit bench: cannot read the pair in %s\n", example.c_str());
    return 1;
  }

  const struct {
    const char* name;
    const Page& page;
  } pages[] = {{"a page full of +", plus},
               {"1000 one-cell nets", single},
               {"48 labelled resistors", chains},
               {example.c_str(), drawn}};
  size_t sink = 0;
  for (const auto& p : pages) {
    size_t nets = 0, findings = 0, bytes = 0;
    const double ms = bench::median_time<std::milli>(runs, [&] {
      const circuit::Circuit traced(p.page);
      const std::string netlist = circuit::netlist(traced);
      const auto found = circuit::check(traced);
      const std::string json = circuit::findings_json("traxelon.txt", found, false);
      nets = traced.tracer().groups();
      findings = found.size();
      bytes = netlist.size() + json.size();
    });
    sink += bytes;
    std::printf("trace, netlist and check: %-24s %7.3f ms  (%zu groups, %zu findings)\n", p.name,
                ms, nets, findings);
  }
  return sink == 0;
}
