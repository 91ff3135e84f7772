// Time of the region operations on the common-emitter stage drawn without its sources: spanning a
// selection (which traces the wiring to take in whole symbols and labels), moving one with the
// wires that cross its edge (each move traces the wiring once for each piece of wire it tries, and
// once more to check the whole page), a move that cannot keep its wires and is given up, and
// painting the markers and a selection over the screen. Each figure is the median of many runs.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "display/console.h"
#include "files/schematic.h"
#include "interaction/overlay.h"
#include "region/edit.h"
#include "timing.h"

namespace {

using namespace traxelon;

const char* outcome_name(region::MoveOutcome outcome) {
  switch (outcome) {
    case region::MoveOutcome::kMoved:
      return "moved";
    case region::MoveOutcome::kAtEdge:
      return "at the edge";
    case region::MoveOutcome::kWiresBreak:
      return "not moved";
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string example = argc > 1 ? argv[1] : "tests/drawings/stage-without-sources";
  const int runs = argc > 2 ? std::atoi(argv[2]) : 200;
  Page page;
  init_page(page);
  if (!read_pair(page, example).text) {
    std::fprintf(stderr, "region bench: cannot read the pair in %s\n", example.c_str());
    return 1;
  }

  const double whole_ms = bench::median_time<std::milli>(runs, [&] {
    (void)region::select(page, {0, 1, 79, 24});
  });
  std::printf("select the whole drawing area                      %7.3f ms\n", whole_ms);

  const struct {
    const char* name;
    region::Rect rect;
    int dx, dy;
  } moves[] = {
      {"Q1 and its label, a cell right (3 wires)", {33, 10, 46, 14}, 1, 0},
      {"Q1 and its label, 4 right (its collector joins OUT)", {33, 10, 46, 14}, 4, 0},
      {"R1 and its label, 4 right (it joins VCC)", {20, 2, 28, 8}, 4, 0},
      {"C1 and its label, a cell up (2 wires)", {9, 11, 17, 12}, 0, -1},
      {"R2 down onto its one cell of wire to GND", {20, 14, 28, 20}, 0, 1},
      {"R1 and R3 down onto Q1 (given up at once)", {20, 2, 45, 8}, 0, 2},
  };
  // The hardest: twelve wires on every other row between labels, a block across all of them
  // moved down by one, each wire to bend further out than the one below it.
  Page wires;
  init_page(wires);
  for (int row = 1; row <= 23; row += 2) {
    wires.map[0][row] = 'A' + row / 2;
    for (int col = 1; col < 60; ++col) wires.map[col][row] = '-';
    wires.map[60][row] = 'A' + row / 2;
  }
  // A junction with a label above and below: moved down onto its own label, every way for its
  // wires is tried before the move is given up.
  Page junction;
  init_page(junction);
  const char* lines[] = {"          X", "          |", "  A-------+-------B", "          |",
                         "          Y"};
  for (int i = 0; i < 5; ++i)
    for (int col = 0; lines[i][col] != 0; ++col) junction.map[col][3 + i] = lines[i][col];
  const struct {
    const char* name;
    const Page& page;
    region::Rect rect;
    int dx, dy;
  } hardest[] = {{"12 wires, the block across them a row down", wires, {28, 1, 32, 23}, 0, 1},
                 {"12 wires, the block across them 3 rows down", wires, {28, 1, 32, 21}, 0, 3},
                 {"a junction onto its label (every way tried)", junction, {9, 4, 11, 6}, 0, 2}};
  for (const auto& m : hardest) {
    region::MoveOutcome outcome{};
    const double ms = bench::median_time<std::milli>(runs, [&] {
      Page moved = m.page;
      region::CellSet cells = region::select(moved, m.rect);
      int dx = m.dx, dy = m.dy;
      outcome = region::move(moved, cells, dx, dy);
    });
    std::printf("select and move: %-48s %7.3f ms  (%s)\n", m.name, ms, outcome_name(outcome));
  }

  for (const auto& m : moves) {
    region::MoveOutcome outcome{};
    const double ms = bench::median_time<std::milli>(runs, [&] {
      Page moved = page;
      region::CellSet cells = region::select(moved, m.rect);
      int dx = m.dx, dy = m.dy;
      outcome = region::move(moved, cells, dx, dy);
    });
    std::printf("select and move: %-48s %7.3f ms  (%s)\n", m.name, ms, outcome_name(outcome));
  }

  const region::CellSet all = region::select(page, {0, 1, 79, 24});
  Display display;
  const double paint_us = bench::median_time<std::micro>(runs, [&] {
    Display shown = display;
    paint_overlay(page, true, all, shown);
  });
  std::printf("paint the markers and a selection of the whole area %7.1f us\n", paint_us);
  return 0;
}
