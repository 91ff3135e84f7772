// The SPICE netlist of a drawing with every kind of part: names and values from the labels or
// given, values in SPICE's notation, the devices in the order of their names, the nodes in the
// order SPICE wants them, the stubs of the subcircuits and the default model. And that nothing
// of a label reaches the netlist that is not a name, a value or a node.
#include "circuit/netlist.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "sheet_fixture.h"

namespace traxelon {
namespace {

using testing::line;
using testing::page_of;

constexpr int kHeaderLines = 5;

// The netlist without its lines of header and the comments on its nets at the end.
std::string body(const std::string& netlist) {
  size_t at = 0;
  for (int i = 0; i < kHeaderLines; ++i) at = netlist.find('\n', at) + 1;
  std::string lines;
  for (size_t end; at < netlist.size(); at = end + 1) {
    end = netlist.find('\n', at);
    const std::string line = netlist.substr(at, end - at);
    if (line.rfind("* net ", 0) != 0) lines += line + "\n";
  }
  return lines;
}

// Its comments on the nets.
std::string net_comments(const std::string& netlist) {
  std::string lines;
  for (size_t at = 0, end; at < netlist.size(); at = end + 1) {
    end = netlist.find('\n', at);
    const std::string line = netlist.substr(at, end - at);
    if (line.rfind("* net ", 0) == 0) lines += line + "\n";
  }
  return lines;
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
          line({{1, "VB"}, {10, "Q1 2N5089"}, {28, "INM"}}),   // 10
          line({{41, "VO"}}),                                  // 11
          line({{28, "INP"}}),                                 // 12
          line({{8, "VE"}}),                                   // 13
          line({{33, "U1 LM358"}}),                            // 14
      },
      {{0, 2, 2}, {0, 15, 2}, {0, 2, 5}, {4, 30, 5}, {6, 2, 10}, {14, 30, 10}, {11, 50, 2}});
  const std::string netlist = circuit::netlist(circuit::Circuit(page));
  EXPECT_EQ(body(netlist),
            "D3 AN K DDEFAULT\n"
            "Q1 VC VB VE 2N5089\n"
            "* R1 has no value and is left out\n"
            "R2 R2_1 OUT 1Meg\n"
            "R10 IN R2_1 4.7k\n"
            "* .subckt FILTER pin1 pin2\n"
            "X1 S P FILTER\n"
            "* .subckt LM358 inverting_input non_inverting_input output\n"
            "XU1 INM INP VO LM358\n"
            "* models the devices use; a deck's own of the same name placed before the .include "
            "wins\n"
            "* DDEFAULT: SPICE's default diode\n"
            ".model DDEFAULT D\n");
  // The deck defines the 2N5089, LM358 and FILTER, which traxelon does not know. Every net
  // with the pins on it, the ground first.
  EXPECT_EQ(net_comments(netlist),
            "* net AN: D3 anode\n"
            "* net IN: R10 1\n"
            "* net INM: XU1 inverting input\n"
            "* net INP: XU1 non-inverting input\n"
            "* net K: D3 cathode\n"
            "* net OUT: R2 2\n"
            "* net P: X1 2\n"
            "* net R2_1: R2 1, R10 2\n"
            "* net S: X1 1\n"
            "* net VB: Q1 base\n"
            "* net VC: Q1 collector\n"
            "* net VE: Q1 emitter\n"
            "* net VO: XU1 output\n");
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
            "R1 R1_1 R1_2 1k\n"
            "R2 R2_1 R2_2 2k\n"
            "* R3 has no value and is left out\n"
            "* R4 has text after its value that is no unit of a resistor and is left out\n")
      << netlist;
  // Every word of a device line is a name or value of the checked characters.
  const std::regex word(R"([A-Za-z0-9_+-][A-Za-z0-9_.+-]*)");
  std::istringstream lines(netlist);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("* ", 0) == 0) continue;
    std::istringstream words(line);
    for (std::string w; words >> w;) EXPECT_TRUE(std::regex_match(w, word)) << line;
  }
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
