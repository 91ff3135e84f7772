// The SPICE netlist of a drawing with every kind of part: names and values from the labels or
// given, values in SPICE's notation, the devices in the order of their names, the nodes in the
// order SPICE wants them, the stubs of the subcircuits and the default model. And that nothing
// of a label reaches the netlist that is not a name, a value or a node.
#include "circuit/netlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet_fixture.h"

namespace traxelon {
namespace {

using testing::line;
using testing::page_of;

// The netlist without its three lines of header.
std::string body(const std::string& netlist) {
  size_t at = 0;
  for (int i = 0; i < 3; ++i) at = netlist.find('\n', at) + 1;
  return netlist.substr(at);
}

TEST(Netlist, EveryKindOfPartFromItsLabels) {
  const Page page = page_of(
      {
          line({{5, "R10 4k7"}, {19, "R2 1M"}}),               // row 1
          line({{1, "IN"}, {29, "OUT"}}),                      // 2
          line({{59, "--S"}}),                                 // 3
          line({{36, "D3"}, {47, "P---"}, {52, "FILTER"}}),    // 4
          line({{2, "A"}, {16, "B"}, {30, "K"}, {44, "AN"}}),  // 5
          "",                                                  // 6
          line({{8, "VC"}}),                                   // 7
          "", "",                                              // 8, 9
          line({{1, "VB"}, {10, "Q1 BC547"}, {28, "INM"}}),    // 10
          line({{41, "VO"}}),                                  // 11
          line({{28, "INP"}}),                                 // 12
          line({{8, "VE"}}),                                   // 13
          line({{33, "U1 LM358"}}),                            // 14
      },
      {{0, 2, 2}, {0, 15, 2}, {0, 2, 5}, {4, 30, 5}, {6, 2, 10}, {14, 30, 10}, {11, 50, 2}});
  const std::string netlist = circuit::netlist(circuit::Circuit(page));
  EXPECT_EQ(body(netlist),
            "D3 AN K DDEFAULT\n"
            "Q1 VC VB VE BC547\n"
            "* R1 has no value and is left out\n"
            "R2 N001 OUT 1Meg\n"
            "R10 IN N001 4.7k\n"
            "* .subckt FILTER pin1 pin2\n"
            "X1 S P FILTER\n"
            "* .subckt LM358 inverting_input non_inverting_input output\n"
            "XU1 INM INP VO LM358\n"
            ".model DDEFAULT D\n");
  EXPECT_EQ(netlist.substr(0, 15), "* traxelon.txt\n");
  EXPECT_NE(netlist.find("written by traxelon "), std::string::npos);
}

TEST(Netlist, OneCellWiresFromLabelsToLeadEnds) {
  const Page page = page_of({line({{4, "R1 10k"}}), "IN-             -OUT"}, {{0, 2, 2}});
  EXPECT_EQ(body(circuit::netlist(circuit::Circuit(page))), "R1 IN OUT 10k\n");
}

TEST(Netlist, ValuesWithABlankBeforeTheirUnit) {
  // Not 10 H and 1.5 ohm.
  const Page page = page_of({line({{2, "L1 10 mH"}, {20, "R3 1.5 kOhm"}}),
                             line({{0, "A"}, {14, "B"}, {18, "C"}, {32, "D"}})},
                            {{12, 0, 2}, {0, 18, 2}});
  EXPECT_EQ(body(circuit::netlist(circuit::Circuit(page))), "L1 A B 10m\nR3 C D 1.5k\n");
}

TEST(Netlist, ABoxThatNothingReachesIsLeftOut) {
  // SPICE takes no subcircuit instance without nodes.
  const Page page = page_of({}, {{10, 3, 3}});
  EXPECT_EQ(body(circuit::netlist(circuit::Circuit(page))), "* X1 has no pins and is left out\n");
}

TEST(Netlist, EmptyDrawingIsTheHeaderAlone) {
  EXPECT_EQ(body(circuit::netlist(circuit::Circuit(page_of({})))), "");
}

TEST(Netlist, LabelsReachItOnlyAsNamesValuesAndNodes) {
  // Control characters, SPICE's commands and separators in labels beside wire ends and parts:
  // a part whose label holds such text after its value is left out, and a net label that is no
  // name names nothing.
  Page page = page_of({line({{5, "R1 1k"}}), line({{0, ".end-"}, {18, "-"}}), "",
                       line({{5, "R2 2k"}}), line({{0, "X"}, {18, "--=5"}}), "",
                       line({{5, "R3 .control"}}), line({{0, "A-"}, {18, "-B"}}), "",
                       line({{5, "R4 1k;shell"}}), line({{0, "C-"}, {18, "-D"}})},
                      {{0, 4, 2}, {0, 4, 5}, {0, 4, 8}, {0, 4, 11}});
  page.map[1][5] = 27;  // ESC
  page.map[2][5] = 10;  // a line feed, as a cell holds it after a Load
  page.map[19][2] = 13;
  const std::string netlist = circuit::netlist(circuit::Circuit(page));
  for (char c : netlist) EXPECT_TRUE(c == '\n' || (c >= 32 && c < 127)) << int(c);
  EXPECT_EQ(body(netlist),
            "R1 N001 N002 1k\n"
            "R2 N003 N004 2k\n"
            "* R3 has no value and is left out\n"
            "* R4 has text after its value that is no unit of a resistor and is left out\n")
      << netlist;
}

TEST(Netlist, NamesInOrderOfTheirLettersThenNumbers) {
  const std::vector<std::string> sorted = {"C2",  "D1",   "Q1", "R1", "R002", "R3",
                                           "R10", "R10a", "X1", "X2", "XU1",  "XU10"};
  for (size_t i = 0; i + 1 < sorted.size(); ++i) {
    EXPECT_TRUE(circuit::name_before(sorted[i], sorted[i + 1]))
        << sorted[i] << " " << sorted[i + 1];
    EXPECT_FALSE(circuit::name_before(sorted[i + 1], sorted[i]))
        << sorted[i] << " " << sorted[i + 1];
  }
}

}  // namespace
}  // namespace traxelon
