// The wiring check: every kind of finding, each from a small drawing, with the exact lines the
// check prints for it (and nothing for the drawings that are as meant).
#include "circuit/check.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "sheet_fixture.h"

namespace traxelon {
namespace {

using testing::line;
using testing::page_of;
using wiring::Placement;

std::string report(const Page& page, bool werror = false) {
  std::string lines;
  for (const circuit::Finding& f : circuit::check(circuit::Circuit(page)))
    lines += circuit::format_finding(f, werror);
  return lines;
}

struct Case {
  const char* name;
  std::vector<std::string> drawing;
  std::vector<Placement> placed;
  const char* report;
};

const Case kCases[] = {
    // As meant: a label on a wire to a resistor, which another names; a crossing whose wires
    // both go on.
    {"LabelledWiresToAResistor",
     {line({{4, "R1 1k"}}), line({{0, "IN--"}, {17, "--OUT"}})},
     {{0, 3, 2}},
     ""},
    {"CrossingOfWiresThatGoOn", {"   A", "   |", "B--|--B", "   |", "   A"}, {}, ""},

    // Wire ends that touch nothing, and what lies one cell on.
    {"WireEndTouchingNothing",
     {"A---", "", "-"},
     {},
     "traxelon.txt:1:1: error: net A has only one connection, this label\n"
     "traxelon.txt:1:4: error: wire end touches nothing\n"
     "traxelon.txt:3:1: error: wire end touches nothing\n"},
    {"WireOneCellShortOfALead",
     {line({{5, "R1 1k"}}), line({{0, "A---"}, {18, "B"}})},
     {{0, 4, 2}},
     "traxelon.txt:2:1: error: net A has only one connection, this label\n"
     "traxelon.txt:2:4: error: wire end touches nothing, one cell short of R1 pin 1\n"
     "traxelon.txt:2:6: error: R1 pin 1 touches no wire and no label\n"},
    {"WireOneCellShortOfAWireOrALabel",
     {"A---- ----B", "", "C---- OUT"},
     {},
     "traxelon.txt:1:1: error: net A has only one connection, this label\n"
     "traxelon.txt:1:5: error: wire end touches nothing, one cell short of a wire\n"
     "traxelon.txt:1:7: error: wire end touches nothing, one cell short of a wire\n"
     "traxelon.txt:1:11: error: net B has only one connection, this label\n"
     "traxelon.txt:3:1: error: net C has only one connection, this label\n"
     "traxelon.txt:3:5: error: wire end touches nothing, one cell short of the label OUT\n"},
    {"WireIntoASymbolAwayFromItsPins",
     {" R1 1k", "", "     |", "     A"},
     {{0, 0, 2}},
     "traxelon.txt:2:2: error: R1 pin 1 touches no wire and no label\n"
     "traxelon.txt:2:14: error: R1 pin 2 touches no wire and no label\n"
     "traxelon.txt:3:6: error: wire end touches nothing, runs into R1 away from its pins\n"
     "traxelon.txt:4:6: error: net A has only one connection, this label\n"},

    // A T drawn with a + beside the run instead of on it: the + is the end of another wire.
    {"PlusBesideARunIsNoT",
     {"A-----A", "   +", "   |", "   C"},
     {},
     "traxelon.txt:2:4: error: wire end touches nothing, against a wire it does not join (a + "
     "there joins them)\n"
     "traxelon.txt:4:4: error: net C has only one connection, this label\n"},

    // Only a pin that the wire would join is one it stops short of; one it runs into from the
    // side is not joined (a transistor's collector from below).
    {"WireShortOfOrIntoAPinItDoesNotFace",
     {"", "", line({{6, "|"}}), line({{0, "B"}, {8, "Q1 BC547"}}), "", "", "", line({{6, "|"}}),
      line({{6, "|"}}), line({{6, "N"}})},
     {{6, 0, 4}},
     "traxelon.txt:2:7: error: Q1 collector touches no wire and no label\n"
     "traxelon.txt:3:7: error: wire end touches nothing\n"
     "traxelon.txt:3:7: error: wire end touches nothing, runs into Q1 collector from a side it is "
     "not joined from\n"
     "traxelon.txt:6:7: error: Q1 emitter touches no wire and no label\n"
     "traxelon.txt:8:7: error: wire end touches nothing, one cell short of Q1 emitter\n"
     "traxelon.txt:10:7: error: net N has only one connection, this label\n"},

    // The wide box's top and bottom are dashed: a wire that reaches a gap, or runs into one,
    // meets no pin; a box that nothing reaches has none, and is no device of the netlist.
    {"WiresAtGapsOfABoxsOutline",
     {line({{6, "A"}, {10, "B"}}), line({{6, "|"}, {10, "|"}}), line({{10, "|"}})},
     {{10, 3, 3}},
     "traxelon.txt:1:7: error: net A has only one connection, this label\n"
     "traxelon.txt:1:11: error: net B has only one connection, this label\n"
     "traxelon.txt:2:7: error: wire end touches nothing, at a gap in X1's outline\n"
     "traxelon.txt:3:4: error: X1 has no pins\n"
     "traxelon.txt:3:11: error: wire end touches nothing, at a gap in X1's outline\n"},

    // A pin that a label names is connected; the other end is not.
    {"PinTouchingNoWireAndNoLabel",
     {"VCC", "", "", "  R1 1k"},
     {{1, 1, 1}},
     "traxelon.txt:8:2: error: R1 pin 2 touches no wire and no label\n"},

    // Crossing wires next to where one of them ends: probably a T that lacks its +.
    {"CrossingNotJoined",
     {"  |", "A---A", "  |", "  C"},
     {},
     "traxelon.txt:1:3: error: wire end touches nothing\n"
     "traxelon.txt:2:3: warning: crossing, not joined\n"
     "traxelon.txt:4:3: error: net C has only one connection, this label\n"},

    // A value, a blank and a unit are one value; text after a value that is no unit of the
    // part's kind is an error, and the part is left out.
    {"ValuesWithTheirUnitsAndTextAfterThem",
     {line({{2, "L1 10 mH"}, {20, "R3 1.5 kilo"}}),
      line({{0, "A"}, {14, "B"}, {18, "C"}, {32, "D"}})},
     {{12, 0, 2}, {0, 18, 2}},
     "traxelon.txt:1:21: error: kilo after the value of R3 is no unit of a resistor; it is left "
     "out\n"},

    // A part whose pins are all on one net does nothing: a capacitor whose two ends the same
    // name joins, a box whose two pins reach one wire.
    {"ShortedParts",
     {line({{2, "C1 100n"}, {31, "X1 FILTER"}}), line({{0, "OUT"}, {16, "OUT"}}), "", "", "", "",
      line({{32, "|"}, {36, "|"}}), line({{32, "+---+"}})},
     {{2, 2, 2}, {10, 30, 3}},
     "traxelon.txt:1:3: error: C1 is shorted: both its pins are on net OUT\n"
     "traxelon.txt:1:32: error: X1 is shorted: both its pins are on net X1_1\n"},

    // Three or four wires that end at a crossing (turn or stop within two cells of it) look like
    // a junction drawn without its +: the crossing keeps VA and A apart, which it hardly means.
    {"CrossingOfWireEnds",
     {"      +--A", "VA----|-+", "   A--+ |", "        VA"},
     {},
     "traxelon.txt:2:7: warning: crossing of four wire ends, not joined; draw + to join\n"},
    // A crossing of two wires that go on is as meant, however short one of them is.
    {"CrossingOfWiresThatGoOnPastIt",
     {"      A", "      |", "A-----|---A", "      |", "      A"},
     {},
     ""},

    // A part label reaches two cells: one three cells off is told, and names nothing.
    {"PartLabelTooFarFromItsSymbol",
     {line({{0, "A"}, {14, "B"}}), "", "", line({{3, "R7 100"}})},
     {{0, 0, 1}},
     "traxelon.txt:1:1: error: R1 has no value; it is left out\n"
     "traxelon.txt:4:4: warning: label R7 100 too far from R1 (3 cells)\n"},

    // A transistor named after a diode's model of the library runs as nothing in SPICE.
    {"ModelOfAnotherKindOfPart",
     {"", "", "", line({{0, "B"}, {8, "Q1 1N4148"}}), "", "", "", "", ""},
     {{6, 0, 4}},
     "traxelon.txt:2:7: error: Q1 collector touches no wire and no label\n"
     "traxelon.txt:4:9: error: Q1 names 1N4148, the model of a diode\n"
     "traxelon.txt:6:7: error: Q1 emitter touches no wire and no label\n"},

    // A wire between two names makes one net of two.
    {"NetWithTwoNames",
     {"VCC-----GND"},
     {},
     "traxelon.txt:1:9: warning: net named both VCC and GND\n"},

    // Two symbols of one name; parts without a value (an error: SPICE would take a default),
    // model or subcircuit.
    {"TwoSymbolsWithOneName",
     {line({{2, "R1 1k"}, {14, "R1 2k"}}), line({{0, "A"}, {27, "B"}})},
     {{0, 0, 2}, {0, 13, 2}},
     "traxelon.txt:1:15: error: two symbols named R1, the other at 1:3\n"},
    {"PartsWithoutAValue",
     // A diode, a transistor, an amplifier and a resistor with a label at each pin, and a box
     // with a wire from a label to its outline.
     {line({{2, "D1"}, {49, "F"}}), line({{0, "A"}, {14, "B"}}), line({{6, "P"}}),
      line({{29, "H-"}}), line({{51, "R5"}}), line({{0, "Q"}, {8, "Q7"}}), "", "",
      line({{6, "S"}, {49, "G"}}), "", "", line({{0, "C"}}), line({{11, "D"}}), line({{0, "E"}})},
     {{4, 0, 2}, {6, 0, 6}, {14, 0, 12}, {11, 30, 2}, {1, 49, 1}},
     "traxelon.txt:1:3: warning: D1 has no model, DDEFAULT is used\n"
     "traxelon.txt:2:31: warning: X1 names no subcircuit, X1 is used\n"
     "traxelon.txt:5:52: error: R5 has no value; it is left out\n"
     "traxelon.txt:6:9: warning: Q7 has no model, QDEFAULT is used\n"
     "traxelon.txt:12:1: warning: XU1 names no subcircuit, OPAMP is used\n"},
};

class Check : public ::testing::TestWithParam<Case> {};

TEST_P(Check, ReportsTheFindingsOfTheDrawing) {
  const Case& c = GetParam();
  EXPECT_EQ(report(page_of(c.drawing, c.placed)), c.report);
}

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, Check, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Parts of the second set, each placed as wiring::Placement with its label and a label at each of
// its lead ends (testing::place_labelled).
struct LabelledPart {
  int record, col, row;
  const char* label;
  int label_dx, label_dy;
  std::vector<std::string> nets;
};

struct SecondSetCase {
  const char* name;
  std::vector<LabelledPart> parts;
  const char* report;
};

const std::vector<std::string> kTwoNets = {"A", "B"}, kThreeNets = {"A", "B", "C"},
                               kFourNets = {"A", "B", "C", "D"};

const SecondSetCase kSecondSetCases[] = {
    // As meant: a switch as drawn, a current source, a transformer with its inductance, a
    // MOSFET with its model.
    {"AsMeant",
     {{22, 20, 3, "S1", 4, -1, kTwoNets},
      {18, 5, 8, "I1 1m", 4, 4, {"C", "D"}},
      {26, 40, 8, "T2 10:1 10mH", 5, 3, {"E", "F", "G", "H"}},
      {24, 60, 12, "M1 2N7000", 8, 0, {"J", "K", "L"}}},
     ""},
    // A source, a transformer or a potentiometer without a value, or with text in it that no
    // such part has: each is left out.
    {"SourceWithoutAValue",
     {{17, 20, 8, "V1", 4, 4, kTwoNets}},
     "traxelon.txt:12:25: error: V1 has no value; it is left out\n"},
    {"TextAfterASourcesValue",
     {{17, 20, 8, "V1 12 volts", 4, 4, kTwoNets}},
     "traxelon.txt:12:25: error: volts after the value of V1 is no part of a voltage source's "
     "value (a number, DC, AC, SIN(...) or PULSE(...)); it is left out\n"},
    {"ASourceValueNotRead",
     {{19, 20, 8, "V1 PWL(0 0 1 1)", 4, 4, kTwoNets}},
     "traxelon.txt:12:25: error: V1's value PWL(0 0 1 1) is none of a voltage source (a number, "
     "DC, AC, SIN(...) or PULSE(...)); it is left out\n"},
    {"SwitchNeitherOpenNorClosed",
     {{22, 20, 8, "S1 shut", 4, -1, kTwoNets}},
     "traxelon.txt:7:25: error: S1's value shut is none of a switch (open or closed); it is left "
     "out\n"},
    {"TransformerWithoutARatio",
     {{26, 20, 8, "T1", 5, 3, kFourNets}},
     "traxelon.txt:11:26: error: T1 has no value; it is left out\n"},
    {"PositionWithoutItsPercent",
     {{23, 20, 8, "RV1 10k 30", 4, -1, kThreeNets}},
     "traxelon.txt:7:25: error: 30 after the value of RV1 is no part of a potentiometer's value "
     "(a resistance and a position, 10k 30%); it is left out\n"},
    // MOSFETs: the default model, and a model of the other channel.
    {"MosfetWithoutAModel",
     {{24, 20, 8, "M1", 8, 0, kThreeNets}},
     "traxelon.txt:8:29: warning: M1 has no model, NMOSDEFAULT is used\n"},
    {"MosfetModelOfTheOtherChannel",
     {{24, 20, 8, "M1 BS250", 8, 0, kThreeNets}},
     "traxelon.txt:8:29: error: M1 names BS250, the model of a P-channel MOSFET\n"},
    // A source across one net; a transformer's winding with both its ends on one.
    {"ShortedSource",
     {{17, 20, 8, "V1 12", 4, 4, {"A", "A"}}},
     "traxelon.txt:12:25: error: V1 is shorted: both its pins are on net A\n"},
    {"ShortedWinding",
     {{26, 20, 8, "T1 1:10", 5, 3, {"A", "A", "C", "D"}}},
     "traxelon.txt:11:26: error: T1's primary is shorted: both its ends are on net A\n"},
    // A ground symbol alone, and one on a net a label names otherwise.
    {"GroundTouchingNothing",
     {{16, 20, 8, "", 0, 0, {}}},
     "traxelon.txt:9:21: error: ground lead touches no wire and no label\n"},
    {"GroundOnANetNamedOtherwise",
     {{16, 20, 8, "", 0, 0, {"VCC"}}},
     "traxelon.txt:8:21: warning: net named both VCC and the ground, as a ground symbol is on "
     "it\n"},
    // SPICE's lines of two parts with one name: a potentiometer R1 is the resistors R1_A and
    // R1_B.
    {"PartsWrittenUnderOneName",
     {{23, 20, 8, "R1 10k", 4, -1, kThreeNets}, {0, 20, 14, "R1_A 1k", 4, -1, {"D", "E"}}},
     "traxelon.txt:13:25: error: two symbols written as R1_A (R1 and R1_A), the other at "
     "7:25\n"},
};

class SecondSetCheck : public ::testing::TestWithParam<SecondSetCase> {};

TEST_P(SecondSetCheck, ReportsTheFindingsOfTheDrawing) {
  Page page = page_of({});
  for (const LabelledPart& p : GetParam().parts)
    testing::place_labelled(page, p.record, p.col, p.row, p.label, p.label_dx, p.label_dy, p.nets);
  EXPECT_EQ(report(page), GetParam().report);
}

void PrintTo(const SecondSetCase& c, std::ostream* os) {
  *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, SecondSetCheck, ::testing::ValuesIn(kSecondSetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Check, OverdrawnSymbols) {
  // Registrations whose symbols no longer stand, with only a letter of one left to see (which
  // is text, and no finding): each is told where it is registered.
  Page page = page_of({});
  page.occupied[cell_position(2, 3)] = 0;    // a resistor, all of it erased since
  page.occupied[cell_position(40, 10)] = 1;  // an upright one, typed over
  page.map[40][13] = 'x';
  page.occupied[cell_position(70, 5)] = 0;  // one that would reach past the sheet's 75 columns
  page.occupied[cell_position(9, 9)] = 27;  // an empty record: nothing to stand
  page.occupied[cell_position(60, 0)] = 0;  // the menu bar row is not the drawing's
  EXPECT_EQ(report(page),
            "traxelon.txt:3:3: warning: horizontal resistor registered here is overdrawn; it is "
            "left out\n"
            "traxelon.txt:5:71: warning: horizontal resistor registered here is overdrawn; it is "
            "left out\n"
            "traxelon.txt:10:41: warning: vertical resistor registered here is overdrawn; it is "
            "left out\n");
}

// A symbol placed near the right edge showed its cells in columns 75..79 (and the hidden column
// 80), but the text file keeps columns 0..74: once saved and loaded those cells are gone. The
// check says so where they begin, rather than calling the symbol overdrawn.
TEST(Check, SymbolsCutOffByTheTextFilesLastColumn) {
  Page page = page_of({});
  testing::stamp(page, 0, 70, 5);   // a horizontal resistor, cells 71..83
  testing::stamp(page, 1, 76, 8);   // a vertical one in column 76, all of it beyond the file
  testing::stamp(page, 6, 72, 15);  // a transistor whose collector and emitter reach past it
  testing::stamp(page, 0, 79, 20);  // a resistor whose first cell is in the hidden column
  for (int col = 75; col < kMapColumns; ++col)
    for (int row = 0; row < kMapRows; ++row) page.map[col][row] = ' ';  // as loaded
  // What is left of the resistor is wire like any other, and its ends touch nothing.
  EXPECT_EQ(report(page),
            "traxelon.txt:5:72: error: wire end touches nothing\n"
            "traxelon.txt:5:75: error: wire end touches nothing\n"
            "traxelon.txt:5:76: warning: horizontal resistor registered at 5:71 reaches past "
            "column 75, the last the text file keeps; it is left out\n"
            "traxelon.txt:9:77: warning: vertical resistor registered at 8:77 reaches past "
            "column 75, the last the text file keeps; it is left out\n"
            "traxelon.txt:13:79: warning: transistor registered at 15:73 reaches past column 75, "
            "the last the text file keeps; it is left out\n"
            // Told in the last column of the screen, which the hidden one is past.
            "traxelon.txt:20:80: warning: horizontal resistor registered at 20:80 reaches past "
            "column 75, the last the text file keeps; it is left out\n");
}

TEST(Check, WerrorMakesEveryWarningAnError) {
  const Page page = page_of({"  |", "A---B", "  |", "  C"});
  std::string expected = report(page);
  for (size_t at; (at = expected.find(": warning: ")) != std::string::npos;)
    expected.replace(at, 11, ": error: ");
  EXPECT_EQ(report(page, true), expected);
  EXPECT_EQ(expected.find("warning"), std::string::npos);
}

}  // namespace
}  // namespace traxelon
