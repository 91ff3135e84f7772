// Moving a selection with its wires, on the page alone (region/edit.h): amplifiers whose inputs
// must bend apart, wires side by side, a net label taken away from its wire, and the moves that
// cannot keep every wire attached and are therefore not made. Each kept move leaves a drawing in
// which the wiring check finds nothing, as it found nothing before.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "circuit/check.h"
#include "files/schematic.h"
#include "region/edit.h"
#include "sheet_fixture.h"

namespace traxelon {
namespace {

using testing::line;

std::string findings(const Page& page) {
  std::string lines;
  for (const circuit::Finding& f : circuit::check(circuit::Circuit(page)))
    lines += circuit::format_finding(f, false);
  return lines;
}

// The picture's rows from `first` to `last`, without trailing blanks.
std::vector<std::string> rows(const Page& page, int first, int last) {
  std::vector<std::string> out;
  for (int row = first; row <= last; ++row) {
    std::string text;
    for (int col = 0; col < kMapColumns; ++col) text += static_cast<char>(page.map[col][row]);
    text.erase(text.find_last_not_of(' ') + 1);
    out.push_back(text);
  }
  return out;
}

// An amplifier (record 14, reference point (15, 5)) with its inputs A and B from the left and
// its output to Y.
Page amplifier() {
  Page page = testing::page_of({"", "", line({{19, "U1 LM358"}}), "", line({{2, "A-------------"}}),
                                "", line({{2, "B-------------"}})},
                               {{14, 15, 5}});
  for (int col = 26; col <= 32; ++col) page.map[col][6] = '-';
  page.map[33][6] = 'Y';
  return page;
}

// Three wires between labels: A and B on neighbouring rows, C two rows further down.
Page three_wires() {
  return testing::page_of({"", "", "", line({{2, "A---------------------A"}}),
                           line({{2, "B---------------------B"}}), "",
                           line({{2, "C---------------------C"}})});
}

// A junction with a label above and below it.
Page junction() {
  return testing::page_of({"", "", line({{10, "X"}}), line({{10, "|"}}),
                           line({{2, "A-------+-------B"}}), line({{10, "|"}}), line({{10, "Y"}})});
}

// The common-emitter stage without its sources, as the example was drawn at first.
Page common_emitter() {
  Page page;
  init_page(page);
  read_pair(page, TRAXELON_SOURCE_DIR "/tests/drawings/stage-without-sources");
  return page;
}

struct WireCase {
  const char* name;
  Page (*page)();
  region::Rect rect;
  int dx, dy;
  region::MoveOutcome outcome;
  int first;                         // the first row of `picture`
  std::vector<std::string> picture;  // rows from `first` on, as the move leaves them
};

// Named by its name in the test list.
void PrintTo(const WireCase& c, std::ostream* os) {
  *os << c.name;
}

const WireCase kWireCases[] = {
    // Up, the upper input bends further out so that the lower one can pass.
    {"AmplifierUp",
     amplifier,
     {16, 3, 26, 8},
     0,
     -2,
     region::MoveOutcome::kMoved,
     1,
     {"                   U1 LM358", "                  |\\", "             +----|- \\",
      "             |    |    >---+", "  A----------+ +--|+ /     |",
      "               |  |/       +-----Y", "  B------------+"}},
    {"AmplifierDown",
     amplifier,
     {16, 3, 26, 8},
     0,
     1,
     region::MoveOutcome::kMoved,
     4,
     {"                   U1 LM358", "  A------------+  |\\", "               +--|- \\     +-----Y",
      "  B-----------+   |    >---+", "              +---|+ /", "                  |/"}},
    // Both ways at once: each wire an L.
    {"AmplifierRightAndDown",
     amplifier,
     {16, 3, 26, 8},
     4,
     2,
     region::MoveOutcome::kMoved,
     5,
     {"  A----------------+   U1 LM358", "                   |  |\\       +-Y",
      "  B------------+   +--|- \\     |", "               |      |    >---+",
      "               +------|+ /", "                      |/"}},
    // Towards the inputs: they are shortened, the output stretched.
    {"AmplifierLeft",
     amplifier,
     {16, 3, 26, 8},
     -2,
     0,
     region::MoveOutcome::kMoved,
     3,
     {"                 U1 LM358", "                |\\", "  A-------------|- \\",
      "                |    >-----------Y", "  B-------------|+ /", "                |/"}},
    // A label cut by the rectangle moves whole: "U1 LM358" reaches past column 26.
    {"ALabelIsNeverCut",
     amplifier,
     {16, 3, 24, 8},
     0,
     1,
     region::MoveOutcome::kMoved,
     4,
     {"                   U1 LM358"}},
    // Wires on neighbouring rows cannot both bend down by one: the move is not made.
    {"NeighbouringWiresAcross",
     three_wires,
     {14, 4, 19, 7},
     0,
     1,
     region::MoveOutcome::kWiresBreak,
     4,
     {"  A---------------------A", "  B---------------------B", "", "  C---------------------C"}},
    // Two rows apart they can, the lower bending further out.
    {"WiresTwoRowsApart",
     three_wires,
     {14, 5, 19, 7},
     0,
     1,
     region::MoveOutcome::kMoved,
     4,
     {"  A---------------------A", "  B----------+      +---B", "             +------+",
      "  C---------+        +--C", "            +--------+"}},
    // Along the wires: one side is filled in, the other shortened, and it looks the same.
    {"AlongTheWires",
     three_wires,
     {14, 4, 19, 7},
     2,
     0,
     region::MoveOutcome::kMoved,
     4,
     {"  A---------------------A", "  B---------------------B", "", "  C---------------------C"}},
    // A junction moved off its wires: the labels above and below stay, their wires bent to it.
    {"JunctionAcross",
     junction,
     {9, 4, 11, 6},
     3,
     0,
     region::MoveOutcome::kMoved,
     3,
     {"          X--+", "             |", "  A----------+----B", "             |",
      "          Y--+"}},
    // Where the wire outside is a line that passes the new place, the moved lead joins it
    // with a + (Q1's collector onto the line to OUT, R1's top onto the line from VCC); the old
    // corner stays a + of that line.
    {"TransistorAlongTheLineItHangsFrom",
     common_emitter,
     {33, 10, 46, 14},
     4,
     0,
     region::MoveOutcome::kMoved,
     9,
     {"                    |               +---+-----OUT",
      "                    |                   C", "         C1 1u      |                |/",
      " IN---+----| |----+-+---------------B|    Q1 BC547",
      "                    |                |\\", "                    +                   E",
      "                    |               +---+"}},
    {"ResistorAlongTheLineItHangsFrom",
     common_emitter,
     {20, 2, 28, 8},
     4,
     0,
     region::MoveOutcome::kMoved,
     1,
     {"              VCC---+---+-----------+", "                        +           +",
      "                        |           |", "                        \\           \\",
      "                        / R1 47k    / R3 4.7k", "                        \\           \\",
      "                        |           |", "                        +           +",
      "                    +---+           +---------OUT"}},
    // Onto a symbol that stays: it would be broken, so nothing moves.
    {"OntoAnotherSymbol",
     common_emitter,
     {20, 2, 45, 8},
     0,
     2,
     region::MoveOutcome::kWiresBreak,
     8,
     {"                    +               +", "                    |               +---------OUT",
      "                    |               C"}},
    // Moved down onto its own label: the label would be lost, so it is not moved.
    {"JunctionOntoItsLabel",
     junction,
     {9, 4, 11, 6},
     0,
     2,
     region::MoveOutcome::kWiresBreak,
     3,
     {"          X", "          |", "  A-------+-------B", "          |", "          Y"}},
};

class RegionWires : public ::testing::TestWithParam<WireCase> {};

TEST_P(RegionWires, KeepEveryWireAttachedOrDoNotMove) {
  const WireCase& c = GetParam();
  const Page before = c.page();
  const std::string found = findings(before);
  Page page = before;
  region::CellSet cells = region::select(page, c.rect);
  const region::CellSet selected = cells;
  int dx = c.dx, dy = c.dy;
  EXPECT_EQ(region::move(page, cells, dx, dy), c.outcome);
  EXPECT_EQ(rows(page, c.first, c.first + static_cast<int>(c.picture.size()) - 1), c.picture);
  if (c.outcome == region::MoveOutcome::kMoved) {
    EXPECT_EQ(findings(page), found);
    EXPECT_TRUE(cells == selected.moved(c.dx, c.dy));
  } else {
    EXPECT_TRUE(page.map == before.map && page.occupied == before.occupied);
    EXPECT_TRUE(cells == selected);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RegionWires, ::testing::ValuesIn(kWireCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegionWires, TheFixturesAreAsMeant) {
  EXPECT_EQ(findings(amplifier()), "");
  EXPECT_EQ(findings(three_wires()), "");
  EXPECT_EQ(findings(junction()), "traxelon.txt:5:3: warning: net named both X and A\n");
  EXPECT_EQ(findings(common_emitter()), "");
}

}  // namespace
}  // namespace traxelon
