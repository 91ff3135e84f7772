// Where the operating point's voltages go on a drawing: beside each label that names a net, or
// beside an unnamed net's longest wire, only on cells that hold nothing, never on the menu bar
// row nor against another value, and counted when there is no room. The voltages are given
// here, so no simulator runs.
#include "simulation/annotation.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "circuit/circuit.h"
#include "sheet_fixture.h"

namespace traxelon {
namespace {

constexpr int kResistor = 0, kUpright = 1;

struct Placed {
  std::string text;
  int col, row;
  bool operator==(const Placed&) const = default;
};

// googletest finds this through the argument's type, and a failed comparison then shows the notes
// as text instead of raw bytes.
void PrintTo(const Placed& p, std::ostream* os) {
  *os << "'" << p.text << "' at (" << p.col << ", " << p.row << ")";
}

struct Case {
  const char* name;
  std::vector<std::string> lines;  // from row 1
  // A lying resistor's cells begin one column right of its placement: placed at column 2, it meets
  // a wire that ends there and fills columns 3 to 15.
  std::vector<wiring::Placement> placed;
  // Needs an entry for each net of the drawing, the ground's "0" included. A net without a label
  // goes by a part and its pin, as R1_1.
  std::map<std::string, double> volts;  // by net name
  std::vector<Placed> expected;
  int unplaced = 0;
  // The width that notes must keep within. After OUT in columns 68 to 70, 1.500 V would fill 72 to
  // 78: that fits in 80 columns, while 75 send it before the label, to column 60.
  int columns = 75;
  // Cells the caller has claimed. With (3, 2) taken, a value right under OUT from column 0 would
  // cover it, so column 5 is expected.
  std::set<std::pair<int, int>> taken = {};
};

// R1 from IN to OUT on row 2, its label above it; OUT at the end of a wire.
const std::vector<std::string> kAcross = {
    "     R1 1k",
    "IN-             -----OUT",
};

// The expected places follow from the widths. An unnamed net's wire in columns 16 to 28 has its
// middle at 22, so the 7 characters of 2.500 V start at 19. With A and B on one row, 2.000 V
// before B would fill 14 to 20, one blank from the 1.000 V that ends at 12, so it goes under B.
std::vector<Case> cases() {
  return {
      {"after a label, or under one with no room beside it",
       kAcross,
       {{kResistor, 2, 2}},
       {{"IN", 1}, {"OUT", -0.012}},
       {{"1.000 V", 0, 3}, {"-12.00 mV", 25, 2}}},
      {"before a label near the sheet's right edge",
       {std::string(68, ' ') + "|", std::string(68, ' ') + "OUT"},
       {},
       {{"OUT", 1.5}},
       {{"1.500 V", 60, 2}}},
      {"the same label within the screen's columns: after it",
       {std::string(68, ' ') + "|", std::string(68, ' ') + "OUT"},
       {},
       {{"OUT", 1.5}},
       {{"1.500 V", 72, 2}},
       0,
       80},
      {"an unnamed net: above the middle of its longest wire, across",
       {"", "", "  -" + std::string(13, ' ') + std::string(13, '-') + std::string(13, ' ') + "-",
        "     R1 1k      R2 2k"},
       {{kResistor, 2, 3}, {kResistor, 28, 3}},
       {{"R1_1", 1}, {"R1_2", 2.5}, {"R2_2", 0.5}},
       {{"1.000 V", 2, 2}, {"2.500 V", 19, 2}, {"500.0 mV", 42, 2}}},
      {"beside the middle of its longest wire upright, or beside a lead end without one",
       {"", "", "", "", "     R1 1k", "", "", "", "   |", "   |", "   |", "   |", "   |", "   |",
        "", "", "", "     R2 2k"},
       {{kUpright, 3, 1}, {kUpright, 3, 14}},
       {{"R1_1", 5}, {"R1_2", 2.5}, {"R2_2", 0}},
       {{"5.000 V", 5, 2}, {"2.500 V", 5, 12}, {"0.000 V", 5, 21}}},
      {"before each label of a net that a wire leaves to the right, none for the ground",
       {"            A--------", "                    |", "            A-------+",
        "                GND"},
       {},
       {{"A", 3}, {"0", 0}},
       {{"3.000 V", 4, 1}, {"3.000 V", 4, 3}}},
      {"never on the menu bar row, never on a cell the caller took",
       {"OUT-------"},
       {},
       {{"OUT", 1}},
       {{"1.000 V", 5, 2}},
       0,
       75,
       {{3, 2}}},
      {"never one blank from another value",
       {"----A                 B----"},
       {},
       {{"A", 1}, {"B", 2}},
       {{"1.000 V", 6, 1}, {"2.000 V", 22, 2}}},
      {"no room near its place: left out and counted",
       {std::string(60, '#'), std::string(60, '#'), std::string(60, '#'),
        std::string(10, '#') + " -----OUT  " + std::string(40, '#'), std::string(60, '#'),
        std::string(60, '#'), std::string(60, '#'), std::string(60, '#')},
       {},
       {{"OUT", 1}},
       {},
       1},
  };
}

TEST(VoltageNotes, GoBesideTheirNetsOnCellsThatHoldNothing) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const Page page = testing::page_of(c.lines, c.placed);
    const circuit::Circuit circuit(page);
    simulation::CircuitSimulation op;
    for (size_t n = 0; n < circuit.nets().size(); ++n) {
      const circuit::Net& net = circuit.nets()[n];
      const auto v = c.volts.find(net.name);
      ASSERT_NE(v, c.volts.end()) << "no voltage given for net " << net.name;
      // The trace carries the net's index in circuit.nets() beside its name. The ground gets no
      // trace here, though its voltage must be given.
      if (net.name != "0") op.voltages.push_back({net.name, static_cast<int>(n), {v->second}, {}});
    }
    const simulation::Notes notes =
        simulation::voltage_notes(circuit, op, c.columns, [&](int col, int row) {
          return c.taken.count({col, row}) != 0;
        });
    std::vector<Placed> got;
    for (const simulation::Note& n : notes.placed) got.push_back({n.text, n.col, n.row});
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(notes.unplaced, c.unplaced);
    // The message must be empty exactly when no value was left out; its wording is not checked.
    EXPECT_EQ(notes.no_room().empty(), c.unplaced == 0) << notes.no_room();
  }
}

}  // namespace
}  // namespace traxelon
