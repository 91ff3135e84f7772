// The connectivity rules, as a table of small drawings and how the unicode export redraws their
// wiring (which shows every join), with the crossings, junctions and lead ends checked directly.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "export/text_formats.h"
#include "sheet_fixture.h"
#include "wiring/connectivity.h"

namespace traxelon {
namespace {

using testing::page_of;
using wiring::Placement;

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

struct Case {
  const char* name;
  std::vector<std::string> drawing;
  std::vector<Placement> placed;  // symbols stamped over the drawing
  std::vector<std::string> redrawn;
};

const Case kCases[] = {
    {"StraightRuns", {"-----", "", "|", "|"}, {}, {"─────", "", "│", "│"}},
    // The four corners as a drag leaves them: the corner cell holds the character of the
    // direction the pointer left it in.
    {"RightThenDown", {"----|", "    |"}, {}, {"────┐", "    │"}},
    {"DownThenRight", {"|", "|", "----"}, {}, {"│", "│", "└───"}},
    {"RightThenUp", {"    |", "----|"}, {}, {"    │", "────┘"}},
    {"UpThenRight", {"---", "|", "|"}, {}, {"┌──", "│", "│"}},
    {"T", {"  |", "-----"}, {}, {"  │", "──┴──"}},
    {"TDrawnLast", {"--|--", "  |"}, {}, {"──┬──", "  │"}},
    {"Crossing", {"  |", "-----", "  |"}, {}, {"  │", "──┼──", "  │"}},
    {"CrossingDrawnUpright", {"  |", "--|--", "  |"}, {}, {"  │", "──┼──", "  │"}},
    {"PlusJunction", {"  |", "--+--", "  |"}, {}, {"  │", "──┼──", "  │"}},
    {"PlusOnAStraightRunOrAlone", {"--+--", "", "+"}, {}, {"─────", "", "+"}},
    // A + beside a run is the corner of another wire, not a T: neither joins the other.
    {"PlusBesideARunIsAnotherWiresCorner",
     {"-----", "  +--", "  |"},
     {},
     {"─────", "  ┌──", "  │"}},
    {"PlusBesideAnUprightRun", {"|", "|+--", "||"}, {}, {"│", "│┌──", "││"}},
    // A wire meets a lead end when it runs towards it; one passing alongside does not join.
    {"WireToAResistorsEnd",
     {"", "----", "", "    |"},
     {{0, 3, 2}, {1, 4, 4}},
     {"────────\\/\\/\\────", "", "    │", "    │", "    │", "    \\", "    /", "    \\", "    │",
      "    │"}},
    {"WiresAlongAResistor",
     {"  ---------------", "", "  ---------------"},
     {{0, 2, 2}},
     {"  ───────────────", "   ────\\/\\/\\────", "  ───────────────"}},
    // A one-cell wire between a lead end and a label is wire, not the label's last character.
    {"OneCellWiresBetweenLeadEndsAndLabels",
     {"IN-             -OUT"},
     {{0, 2, 1}},
     {"IN─────\\/\\/\\─────OUT"}},
    // Unregistered, a symbol's leads are wires like any other; its other characters stay.
    {"ResistorWithoutRegistration", {"+---\\/\\/\\---+"}, {}, {"────\\/\\/\\────"}},
    {"BarWithoutNeighboursIsNoCorner", {"--| |--"}, {}, {"──│ │──"}},
    // Labels keep their - and +; a wire that runs into a label is still a wire.
    {"Labels",
     {"V-  R-1  +5V  -12V", "", "IN-----  ----OUT"},
     {},
     {"V-  R-1  +5V  -12V", "", "IN─────  ────OUT"}},
    {"LabelOnAWire", {"+5V", "|", "|"}, {}, {"+5V", "│", "│"}},
};

class Connectivity : public ::testing::TestWithParam<Case> {};

TEST_P(Connectivity, RedrawsTheWiringAsItJoins) {
  const Case& c = GetParam();
  const Page page = page_of(c.drawing, c.placed);
  EXPECT_EQ(export_unicode(page), joined(c.redrawn)) << joined(c.drawing);
}

// The case by its name, in the test's listing, rather than as the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, Connectivity, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using namespace wiring;

// The joining rule over every pair of neighbouring cell kinds. A kind is told as its neighbour
// sees it: a lead end whose lead points at the neighbour or lies across it, a box's outline
// cell facing it.
enum Kind { kBlank, kDash, kDashOn, kBar, kBarOn, kPlus, kLeadFacing, kLeadAcross, kOutline };
constexpr int kKinds = 9;

// Kind `k` as the cell on the `towards` side of its neighbour sees it.
WireCell cell_of(int k, Side towards) {
  const uint8_t axis = (towards & kAcross) ? kAcross : kAlong;
  const uint8_t cross = axis == kAcross ? kAlong : kAcross;
  const Side across_side = axis == kAcross ? kUp : kLeft;
  switch (k) {
    case kDash:
    case kDashOn:
      return {CellKind::kAcross, 0, 0, k == kDashOn};
    case kBar:
    case kBarOn:
      return {CellKind::kAlong, 0, 0, k == kBarOn};
    case kPlus:
      return {CellKind::kPlus};
    case kLeadFacing:  // its lead points at the neighbour; open along it and across
      return {CellKind::kLeadEnd, static_cast<uint8_t>(towards | cross), towards};
    case kLeadAcross:  // its lead runs across the line to the neighbour
      return {CellKind::kLeadEnd, static_cast<uint8_t>(across_side | axis), across_side};
    case kOutline:  // the outside of the outline faces the neighbour
      return {CellKind::kOutline, towards, towards};
    default:
      return {};
  }
}

// Row: the cell on the left (or above); column: its neighbour on the right (or below). x joins.
const char* const kSideBySide[kKinds] = {
    // blank - -> | |^ + lead-facing lead-across outline
    ".........",  // blank
    ".xx.xxxxx",  // -
    ".xx.xxxxx",  // - going on across
    ".........",  // |: a lone one meets nothing beside it
    ".xx......",  // | going on up or down: a - run ends against its side (corner, T)
    ".xx..xxxx",  // +: not a | beside it, the corner of another wire
    ".xx..xxxx",  // lead end facing right
    ".xx..xx.x",  // lead end of an upright lead: beside another, the two do not touch
    ".xx..xxxx",  // box outline facing right
};
const char* const kOneAboveTheOther[kKinds] = {
    ".........",  // blank
    ".........",  // -: a lone one meets nothing above or below it
    "...xx....",  // - going on across: a | run ends against its side
    "..xxxxxxx",  // |
    "..xxxxxxx",  // | going on
    "...xxxxxx",  // +: not a - under it
    "...xxxxxx",  // lead end facing down
    "...xxxx.x",  // lead end of a lead across
    "...xxxxxx",  // box outline facing down
};

TEST(JoiningRule, EveryPairOfNeighbouringCellKinds) {
  for (const auto& [side, table] : {std::pair{kRight, kSideBySide}, {kDown, kOneAboveTheOther}}) {
    for (int a = 0; a < kKinds; ++a) {
      for (int b = 0; b < kKinds; ++b) {
        const WireCell first = cell_of(a, side), second = cell_of(b, opposite(side));
        const bool expected = table[a][b] == 'x';
        EXPECT_EQ(joins(first, side, second), expected)
            << (side == kRight ? "side by side " : "one above the other ") << a << " " << b;
        EXPECT_EQ(joins(second, opposite(side), first), expected) << "the other way round";
      }
    }
  }
}

TEST(Wiring, ACrossingKeepsItsTwoWiresApartAndAPlusJoinsThem) {
  for (char middle : {'-', '|', '+'}) {
    const Page page = page_of({"  |", std::string("--") + middle + "--", "  |"});
    const Wiring w(page);
    EXPECT_EQ(w.joins(2, 2), kAllSides) << middle;
    EXPECT_EQ(w.is_crossing(2, 2), middle != '+') << middle;
    EXPECT_EQ(w.is_junction(2, 2), middle == '+') << middle;
  }
  // Three ways at a + make a junction too; two do not.
  EXPECT_TRUE(Wiring(page_of({"--+--", "  |"})).is_junction(2, 1));
  EXPECT_FALSE(Wiring(page_of({"--+"})).is_junction(2, 1));
}

TEST(Wiring, ALeadEndJoinsTheWiresThatRunToIt) {
  // A transistor with its base on the left (record 6) at (3, 5): base lead end (4, 5),
  // collector C (9, 3), emitter E (9, 7).
  Page page = page_of({});
  testing::stamp(page, 6, 3, 5);
  page.map[3][5] = '-';   // into the base lead
  page.map[9][2] = '|';   // down into C
  page.map[10][7] = '-';  // into E from the right: a letter of a symbol is no label
  page.map[9][8] = '-';   // under E, running across: no join
  const Wiring w(page);
  EXPECT_EQ(w.joins(3, 5), kRight);
  EXPECT_EQ(w.joins(4, 5), kLeft);
  EXPECT_EQ(w.joins(9, 3), kUp);
  EXPECT_EQ(w.joins(9, 7), kRight);
  EXPECT_EQ(w.joins(9, 8), kNoSides);
  EXPECT_FALSE(w.is_wire(4, 5));  // the symbol's own - is no wire
  EXPECT_EQ(w.component_at(4, 5), 0);
}

TEST(Components, OnlyRegisteredSymbolsThatStandWholeCount) {
  Page page = page_of({});
  testing::stamp(page, 0, 2, 2);  // whole
  testing::stamp(page, 0, 2, 4);  // one cell typed over
  page.map[8][4] = 'x';
  testing::stamp(page, 11, 30, 6);  // the tall box: code 0 on its reference point
  page.map[30][6] = '-';            // which does not show, so does not count
  testing::stamp(page, 0, 65, 8);   // reaches past column 74, which the sheet does not have
  page.occupied[cell_position(40, 10)] = 0;  // a registration with nothing drawn
  EXPECT_EQ(components_of(page), (std::vector<Placement>{{0, 2, 2}, {11, 30, 6}}));
  const ComponentCells cells(components_of(page));
  EXPECT_EQ(cells.owner(3, 2), 0);
  EXPECT_EQ(cells.owner(2, 2), -1);  // the reference point is not one of the cells
  EXPECT_EQ(cells.owner(31, 6), 1);
  EXPECT_EQ(cells.owner(30, 6), -1);
}

}  // namespace
}  // namespace traxelon
