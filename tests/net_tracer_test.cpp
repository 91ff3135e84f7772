// The net tracer, as a table of small drawings and the nets they make: each net told by the
// names its labels give and the pins on it (R1.2: pin 2 of R1, in the order of its SPICE nodes).
// The cases of the connectivity table, and a wire one cell short of a lead, leads that touch,
// a + where three wires meet, labels at wire ends and lead ends, one name on two wires, and a
// box's pins.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "import/symbol_finder.h"
#include "sheet_fixture.h"

namespace traxelon {
namespace {

using circuit::Circuit;
using testing::page_of;
using wiring::Placement;

std::vector<std::string> nets_of(const Page& page) {
  const Circuit c(page);
  std::vector<std::string> nets;
  for (const circuit::Net& net : c.nets()) {
    std::vector<std::string> members = net.names;
    for (const circuit::PinRef& p : net.pins) {
      const circuit::Device& d = c.devices()[static_cast<size_t>(p.device)];
      members.push_back(d.name + "." + std::to_string(d.pins[static_cast<size_t>(p.pin)].number));
    }
    std::sort(members.begin(), members.end());
    std::string line;
    for (const std::string& m : members) line += (line.empty() ? "" : " ") + m;
    nets.push_back(line);
  }
  std::sort(nets.begin(), nets.end());
  return nets;
}

struct Case {
  const char* name;
  std::vector<std::string> drawing;
  std::vector<Placement> placed;
  std::vector<std::string> nets;
};

const Case kCases[] = {
    {"StraightRuns", {"A-----B", "", "C", "|", "|", "D"}, {}, {"A B", "C D"}},
    // The four corners as a drag leaves them.
    {"RightThenDown", {"A---|", "    |", "    B"}, {}, {"A B"}},
    {"DownThenRight", {"A", "|", "|", "----B"}, {}, {"A B"}},
    {"RightThenUp", {"    B", "    |", "A---|"}, {}, {"A B"}},
    {"UpThenRight", {"---B", "|", "A"}, {}, {"A B"}},
    {"T", {"  A", "  |", "B---C"}, {}, {"A B C"}},
    {"TDrawnLast", {"B--|--C", "   |", "   A"}, {}, {"A B C"}},
    // A crossing keeps its two wires apart; a + joins them, and joins three as well.
    {"Crossing", {"  A", "  |", "B---C", "  |", "  D"}, {}, {"A D", "B C"}},
    {"CrossingDrawnUpright", {"   A", "   |", "B--|--C", "   |", "   D"}, {}, {"A D", "B C"}},
    {"PlusJunction", {"  A", "  |", "B-+-C", "  |", "  D"}, {}, {"A B C D"}},
    {"PlusJunctionOfThree", {"B-+-C", "  |", "  A"}, {}, {"A B C"}},
    // Wires to a resistor's ends, and one that stops a cell short of it.
    {"WiresToAResistorsEnds", {"A----             ----B"}, {{0, 4, 1}}, {"A R1.1", "B R1.2"}},
    {"WireOneCellShortOfALead", {"A---"}, {{0, 4, 1}}, {"A", "R1.1", "R1.2"}},
    {"OneCellWiresToLeadEnds", {"IN-             -OUT"}, {{0, 2, 1}}, {"IN R1.1", "OUT R1.2"}},
    // Leads that touch each other directly, end to end or one under the other.
    {"LeadsEndToEnd", {}, {{0, 0, 2}, {0, 13, 2}}, {"R1.1", "R1.2 R2.1", "R2.2"}},
    {"LeadUnderALead", {}, {{0, 0, 2}, {1, 13, 2}}, {"R1.1", "R1.2 R2.1", "R2.2"}},
    // Side by side, each beside the other across its lead, they do not touch.
    {"LeadsSideBySide", {}, {{0, 0, 2}, {0, 0, 3}}, {"R1.1", "R1.2", "R2.1", "R2.2"}},
    {"UprightLeadsSideBySide", {}, {{1, 2, 1}, {1, 3, 1}}, {"R1.1", "R1.2", "R2.1", "R2.2"}},
    // Labels: beside a wire end, along a lead from its end, a - inside one; across a lead end a
    // label is the part's own (R7 names the resistor) and names no net.
    {"LabelBesideAWireEnd", {"|OUT", "|", "A"}, {}, {"A OUT"}},
    {"LabelAtALeadEnd", {"VCC"}, {{1, 1, 1}}, {"R1.1 VCC", "R1.2"}},
    {"LabelWithAMinus", {"V-", "|", "A"}, {}, {"A V-"}},
    {"LabelAcrossALeadEnd", {" R7 10k"}, {{0, 0, 2}}, {"R7.1", "R7.2"}},
    // One name on two wires is one net; GND and 0 both name the ground.
    {"OneNameTwoWires",
     {"A--VCC", "", "B--VCC", "", "C--GND", "", "D--0"},
     {},
     {"A B VCC", "C D GND"}},
    // A box's pins: the wires that reach its outline, clockwise from the top-left corner; a
    // label on the outline makes none.
    {"BoxPinsClockwise",
     {"       A", "       |   TITLE", "", "                     --B", " D--", "", "         |",
      "         C"},
     {{10, 3, 3}},
     {"A X1.1", "B X1.2", "C X1.3", "D X1.4"}},
};

class NetTracer : public ::testing::TestWithParam<Case> {};

TEST_P(NetTracer, FindsTheNetsOfTheDrawing) {
  const Case& c = GetParam();
  EXPECT_EQ(nets_of(page_of(c.drawing, c.placed)), c.nets);
}

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, NetTracer, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A drawing as import reads it: every library symbol found in it registered.
Page imported(const std::vector<std::string>& lines) {
  Page page = page_of(lines);
  register_symbols(page);
  return page;
}

TEST(NetTracer, APlusBesideARunIsTheCornerOfAnotherWire) {
  // The wire from X2's lower pin turns down at a + that stands under the run from R1 to X2's
  // upper pin: the two stay apart, and the supply is not shorted.
  const Page supply = imported({
      "     +------+       R1 1k                +- - - - - - - -+",
      "     |      |-----+---\\/\\/\\---+-----+----|   X2 LOAD     |",
      "     |      |                         +--|               |",
      "     |      |                         |  +- - - - - - - -+",
      "     |      |------------+------------+",
      "     +------+            |",
      "   X1 SUPPLY            GND",
  });
  EXPECT_EQ(nets_of(supply),
            (std::vector<std::string>{"GND X1.2 X2.1", "R1.1 X1.1", "R1.2 X2.2"}));
  const Page smallest = imported({
      " A---+---\\/\\/\\---+-----C",
      "                    +--",
      "                    |",
      "                    B",
  });
  EXPECT_EQ(nets_of(smallest), (std::vector<std::string>{"A R1.1", "B", "C R1.2"}));
}

TEST(NetTracer, NamesNetsByLabelElseInReadingOrder) {
  // A resistor with nothing at either end, and a capacitor whose left end a label names:
  // unnamed nets are numbered in reading order of their first cell, passing over N002, which a
  // label takes.
  const Page page = page_of({"", "N002-----", "", "                     ---A"},
                            {{0, 40, 1}, {2, 8, 2}, {0, 8, 4}});
  const Circuit c(page);
  std::vector<std::string> names;
  for (const circuit::Net& net : c.nets()) names.push_back(net.name);
  EXPECT_EQ(names, (std::vector<std::string>{"N001", "N003", "N002", "N004", "N005", "A"}));
}

}  // namespace
}  // namespace traxelon
