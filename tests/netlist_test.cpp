// The SPICE netlist of a drawing with every kind of part: names and values from the labels or
// given, values in SPICE's notation, the devices in the order of their names, the nodes in the
// order SPICE wants them, the stubs of the subcircuits and the default model. And that nothing
// of a label reaches the netlist that is not a name, a value or a node.
#include "circuit/netlist.h"

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "circuit/check.h"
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

// The lines of the devices alone: the body before the models.
std::string device_part(const std::string& netlist) {
  const std::string all = body(netlist);
  return all.substr(0, all.find("* models the devices use"));
}

// A symbol of the second set with its label and a net label at each of its lead ends, A, B, C, D
// in the order of its pins, and the lines it is written as.
struct SecondSetCase {
  const char* what;
  int record;
  const char* label;
  int label_dx, label_dy;  // where the label begins, from the reference point
  const char* lines;
};

const SecondSetCase kSecondSet[] = {
    {"DcSource", 17, "V1 12", 4, 4, "V1 A B DC 12\n"},
    {"AcSource", 17, "V2 AC 1", 4, 4, "V2 A B AC 1\n"},
    {"SineSource", 19, "V3 SIN(0 1 1k)", 4, 4, "V3 A B SIN(0 1 1k)\n"},
    // The current enters at the arrow's tail, at the bottom.
    {"CurrentSource", 18, "I1 1m", 4, 4, "I1 A B DC 1m\n"},
    {"DiodeCathodeRight", 20, "D1 1N4148", 4, -1, "D1 A B 1N4148\n"},
    {"DiodeCathodeDown", 21, "D2", 3, 4, "D2 A B DDEFAULT\n"},
    {"OpenSwitch", 22, "S1 open", 4, -1,
     "* S1 open: RS1, a resistor of 1e12 ohm (1e-3 ohm closed), so that it needs no control "
     "source\n"
     "RS1 A B 1e12\n"},
    {"ClosedSwitch", 22, "S2 closed", 4, -1,
     "* S2 closed: RS2, a resistor of 1e-3 ohm (1e12 ohm open), so that it needs no control "
     "source\n"
     "RS2 A B 1e-3\n"},
    {"SwitchAsDrawn", 22, "SW3", 4, -1,
     "* SW3 open, as drawn: RSW3, a resistor of 1e12 ohm (1e-3 ohm closed), so that it needs no "
     "control source\n"
     "RSW3 A B 1e12\n"},
    // Pins 1 and 2 are A and B, the wiper C.
    {"Potentiometer", 23, "RV1 10k 30%", 4, -1,
     "* RV1 10k, its wiper at 30% from pin 1: RV1_A from pin 1 to the wiper, RV1_B from the "
     "wiper to pin 2\n"
     "RV1_A A C 3000\n"
     "RV1_B C B 7000\n"},
    {"PotentiometerInTheMiddle", 23, "RV2 1k", 4, -1,
     "* RV2 1k, its wiper at 50% from pin 1 (the default): RV2_A from pin 1 to the wiper, RV2_B "
     "from the wiper to pin 2\n"
     "RV2_A A C 500\n"
     "RV2_B C B 500\n"},
    {"PotentiometerAtItsEnd", 23, "RV3 10k 0%", 4, -1,
     "* RV3 10k, its wiper at 0% from pin 1: RV3_A from pin 1 to the wiper, RV3_B from the wiper "
     "to pin 2\n"
     "RV3_A A C 0.001\n"
     "RV3_B C B 10000\n"},
    // Drain, gate, source, and the bulk on the source.
    {"NMosfet", 24, "M1 2N7000", 8, 0, "M1 A B C C 2N7000\n"},
    {"PMosfetNamedQ", 25, "Q3 BS250", 8, 0, "MQ3 A B C C BS250\n"},
    // The primary's ends A and B, the secondary's C and D.
    {"Transformer", 26, "T1 1:10", 5, 3,
     "* T1 1:10: LT1_P the primary, 1 H (the default), LT1_S the secondary, 100 H, coupled by "
     "KT1 with k = 1\n"
     "LT1_P A B 1\n"
     "LT1_S C D 100\n"
     "KT1 LT1_P LT1_S 1\n"},
    {"TransformerWithItsInductance", 26, "T2 10:1 10mH", 5, 3,
     "* T2 10:1: LT2_P the primary, 10m H, LT2_S the secondary, 0.0001 H, coupled by KT2 with k "
     "= 1\n"
     "LT2_P A B 10m\n"
     "LT2_S C D 0.0001\n"
     "KT2 LT2_P LT2_S 1\n"},
};

class SecondSetNetlist : public ::testing::TestWithParam<SecondSetCase> {};

TEST_P(SecondSetNetlist, EachPartIsWrittenAsSpiceReadsIt) {
  const SecondSetCase& c = GetParam();
  constexpr int kCol = 20, kRow = 8;
  Page page = page_of({});
  testing::place_labelled(page, c.record, kCol, kRow, c.label, c.label_dx, c.label_dy,
                          {"A", "B", "C", "D"});
  const std::string netlist = circuit::netlist(circuit::Circuit(page));
  EXPECT_EQ(device_part(netlist), c.lines) << netlist;
}

void PrintTo(const SecondSetCase& c, std::ostream* os) {
  *os << c.what;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SecondSetNetlist, ::testing::ValuesIn(kSecondSet),
                         [](const auto& info) { return std::string(info.param.what); });

// A ground symbol is node 0 with no line of its own, and so is every net that one touches or a
// GND label names; the net comments name no ground symbol.
TEST(Netlist, AGroundSymbolIsNodeZero) {
  // R1 from IN to a ground symbol its end touches, which a wire joins to R2; elsewhere a second
  // ground symbol on a wire to a GND label.
  const Page page = page_of({line({{4, "R1 1k"}, {26, "R2 2k"}}),
                             line({{1, "IN"}, {17, "-----"}, {35, "---OUT"}, {51, "--GND"}})},
                            {{0, 2, 2}, {16, 16, 1}, {0, 21, 2}, {16, 50, 1}});
  const std::string netlist = circuit::netlist(circuit::Circuit(page));
  EXPECT_EQ(body(netlist), "R1 IN 0 1k\nR2 0 OUT 2k\n") << netlist;
  EXPECT_EQ(net_comments(netlist), "* net 0: R1 2, R2 1\n* net IN: R1 1\n* net OUT: R2 2\n");
  EXPECT_EQ(circuit::check(circuit::Circuit(page)).size(), 0u);
}

// The models of the MOSFETs come with the netlist, and a default one for a MOSFET its label
// names none for.
TEST(Netlist, MosfetModelsComeWithIt) {
  Page page = page_of({}, {{24, 10, 4}, {25, 30, 4}, {24, 50, 4}});
  testing::write_text(page, 18, 4, "M1 2N7000");
  testing::write_text(page, 38, 4, "M2 BS250");
  const std::string models = circuit::netlist(circuit::Circuit(page));
  const std::string tail = models.substr(models.find("* models"));
  EXPECT_EQ(tail.substr(0, tail.find("* net ")),
            "* models the devices use; a deck's own of the same name placed before the .include "
            "wins\n"
            "* 2N7000: Zetex 2N7000 model v1.0, the MOSFET of its subcircuit\n"
            ".model 2N7000 "
            "NMOS(VTO=2.474 RS=1.68 RD=0 IS=1e-15 KP=0.296 CBD=53.5p PB=1 LAMBDA=267e-6)\n"
            "* BS250: Zetex BS250P model v1.0, the MOSFET of its subcircuit\n"
            ".model BS250 "
            "PMOS(VTO=-3.193 RS=2.041 RD=0.697 IS=1e-15 KP=0.277 CBD=105p PB=1 LAMBDA=1.2e-2)\n"
            "* NMOSDEFAULT: SPICE's default N-channel MOSFET\n"
            ".model NMOSDEFAULT NMOS\n");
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
