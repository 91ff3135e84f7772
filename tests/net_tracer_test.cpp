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
using testing::line;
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
  EXPECT_EQ(nets_of(supply), (std::vector<std::string>{"GND X1.2 X2.1", "R1.1 X1.1", "R1.2 X2.2"}));
  const Page smallest = imported({
      " A---+---\\/\\/\\---+-----C",
      "                    +--",
      "                    |",
      "                    B",
  });
  EXPECT_EQ(nets_of(smallest), (std::vector<std::string>{"A R1.1", "B", "C R1.2"}));
}

// The name of the net at each pin, "R1.2 R1_2", in device order.
std::vector<std::string> names_at_pins(const Page& page) {
  const Circuit c(page);
  std::vector<std::string> names;
  for (const circuit::Device& d : c.devices())
    for (const circuit::DevicePin& pin : d.pins)
      names.push_back(d.name + "." + std::to_string(pin.number) + " " + c.net_of(pin).name);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(NetTracer, NetNamesStayWhenAPartIsAddedFarAway) {
  // A chain of three resistors whose inner nets no label names. A resistor added at the top
  // left, before all of them in reading order and with nets of its own, renames none of them.
  const std::vector<std::string> chain = {
      "",
      "",
      line({{10, "R1 1k"}, {30, "R2 2k"}, {50, "R3 3k"}}),
      line({{4, "IN---"}, {22, "-------"}, {42, "-------"}, {62, "--OUT"}}),
  };
  std::vector<Placement> parts = {{0, 8, 4}, {0, 28, 4}, {0, 48, 4}};
  const std::vector<std::string> before = names_at_pins(page_of(chain, parts));
  std::vector<std::string> grown = chain;
  grown[0] = line({{1, "R9 9k"}});
  parts.push_back({0, 0, 2});
  std::vector<std::string> after = names_at_pins(page_of(grown, parts));
  std::erase_if(after, [](const std::string& n) { return n.rfind("R9.", 0) == 0; });
  EXPECT_EQ(after, before);
  // Each is named after the first of its pins by device name and pin number.
  EXPECT_EQ(before, (std::vector<std::string>{"R1.1 IN", "R1.2 R1_2", "R2.1 R1_2", "R2.2 R2_2",
                                              "R3.1 R2_2", "R3.2 OUT"}));
}

TEST(NetTracer, NamesNetsByLabelElseAfterAPinNeverTwice) {
  // A resistor with nothing at either end, a capacitor whose left end a label names R1_1, and
  // a resistor under it: a net is named after its first pin unless a label has that name, and
  // one whose pins' names are all taken gets the next free N-number.
  const Page page = page_of({"", "R1_1-----", "", "                     ---A"},
                            {{0, 40, 1}, {2, 8, 2}, {0, 8, 4}});
  const Circuit c(page);
  std::vector<std::string> names;
  for (const circuit::Net& net : c.nets()) names.push_back(net.name);
  EXPECT_EQ(names, (std::vector<std::string>{"N001", "R1_2", "R1_1", "C1_2", "R2_1", "A"}));
}

}  // namespace
}  // namespace traxelon
