// The pieces of a picture that look like library symbols but are none: each shape found once, at
// its first cell, and what is not one (a registered symbol, two runs of wire, a lone bar).
#include "circuit/look_alikes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "sheet_fixture.h"

namespace traxelon {
namespace {

using testing::page_of;
using wiring::Placement;

struct Case {
  const char* name;
  std::vector<std::string> drawing;
  std::vector<Placement> placed;
  std::vector<std::string> found;  // "row:column what"
};

const Case kCases[] = {
    {"ResistorOneCharacterOff", {"+--/\\/\\/\\---+"}, {}, {"1:4 a resistor"}},
    {"UprightZigZag", {"|", "\\", "/", "\\", "|"}, {}, {"2:1 a resistor"}},
    {"CapacitorPlates", {"+---| |----+"}, {}, {"1:4 a capacitor"}},
    {"UprightPlates", {" |", "---", "---", " |"}, {}, {"1:2 a capacitor"}},
    {"DiodesEitherWay",
     {"--|<--  -->|--", "", " |", "---", " ^", " |"},
     {},
     {"1:3 a diode", "1:11 a diode", "4:1 a diode"}},
    {"InductorALoopShort",
     {"+--O_O_O--+", "", "|", ")", ")", ")", "|"},
     {},
     {"1:4 an inductor", "4:1 an inductor"}},
    // The second set's symbols drawn by hand: a transformer, not two inductors.
    {"HandDrawnTransformer", {"+  +", ")||(", ")||(", ")||(", "+  +"}, {}, {"2:1 a transformer"}},
    {"HandDrawnGround", {"  |", "-----", " ---", "  -"}, {}, {"1:3 a ground symbol"}},
    {"HandDrawnSources",
     {"( + )", "", "( ~ )", "", "( ^ )", "( | )"},
     {},
     {"1:1 a voltage source", "3:1 a voltage source", "5:1 a current source"}},
    {"HandDrawnSwitch", {"--o/  o--"}, {}, {"1:3 a switch"}},
    {"HandDrawnMosfet", {"   ||-'", "--G||", "   ||<."}, {}, {"3:4 a MOSFET"}},
    // An unregistered copy of a library symbol is none either.
    {"UnregisteredResistor", {"+---\\/\\/\\---+"}, {}, {"1:5 a resistor"}},
    // Not pieces of symbols: registered symbols, runs of wire one above the other, a bar of a
    // wire that goes on.
    {"RegisteredSymbols",
     {},
     {{0, 0, 1},
      {3, 20, 1},
      {12, 0, 10},
      {16, 40, 1},
      {17, 50, 1},
      {18, 60, 1},
      {19, 70, 1},
      {22, 0, 14},
      {24, 20, 14},
      {25, 30, 14},
      {26, 40, 14}},
     {}},
    {"RunsOfWire", {"-----", "-----", "", "  |", "-----", "-----"}, {}, {}},
    {"BarsOfWiresThatGoOn", {"  | |", "--| |--", "  | |"}, {}, {}},
};

class LookAlikes : public ::testing::TestWithParam<Case> {};

TEST_P(LookAlikes, AreFoundOnceEach) {
  const Case& c = GetParam();
  const Page page = page_of(c.drawing, c.placed);
  const wiring::Wiring wiring(page);
  std::vector<std::string> found;
  for (const circuit::LookAlike& piece : circuit::find_look_alikes(page, wiring, {}))
    found.push_back(std::to_string(piece.row) + ":" + std::to_string(piece.col + 1) + " " +
                    piece.what);
  EXPECT_EQ(found, c.found);
}

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, LookAlikes, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace traxelon
