// The example pairs under examples/amplifier and examples/gallery are drawn with the editor, by
// the scripts below run through the real loop and saved with Save. Together with the stage in
// examples/ they place every symbol of the menu bar, with wires, the four corners a drag leaves,
// Ts, a crossing, a + junction and labels. TRAXELON_UPDATE_EXPECTED=1 writes them afresh.
#include "examples.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "drawer.h"
#include "files/schematic.h"
#include "files_util.h"
#include "harness.h"
#include "scratch_dir.h"
#include "wiring/connectivity.h"

namespace traxelon {
namespace {

using testing::Drawer;
using testing::kSaveZone;
using testing::Session;

// An inverting amplifier: a filter inductor, input and feedback resistors, an operational
// amplifier, a capacitor on the non-inverting input, a diode from the output to ground, and a
// test point whose wire crosses the non-inverting input's.
void amplifier(Drawer& d) {
  d.place(12, 4, 10).place(0, 19, 10).place(14, 36, 10).place(0, 40, 5).place(3, 28, 13);
  d.place(5, 57, 13);
  d.wire({{2, 10}, {5, 10}})               // IN to the inductor
      .wire({{18, 10}, {20, 10}})          // the inductor to the input resistor
      .wire({{33, 10}, {37, 10}})          // the input resistor to the inverting input
      .wire({{34, 9}, {34, 5}, {41, 5}})   // up from there to the feedback resistor: a T, a corner
      .wire({{54, 5}, {57, 5}, {57, 14}})  // from the feedback resistor down to the diode
      .wire({{47, 11}, {65, 11}})          // the output, across the feedback wire
      .wire({{36, 12}, {28, 12}, {28, 14}})             // the non-inverting input to the capacitor
      .wire({{32, 11}, {32, 19}})                       // the test point, across that wire
      .wire({{28, 21}, {28, 22}, {57, 22}, {57, 20}});  // ground, under both
  d.type(57, 11, "+");                                  // where the feedback wire meets the output
  d.type(0, 10, "IN").type(8, 9, "L1 10u").type(23, 9, "R1 10k").type(44, 4, "R2 100k");
  d.type(21, 16, "C2 1u").type(59, 17, "D1").type(40, 15, "U1: V- = -12V");
  d.type(65, 11, "OUT").type(31, 19, "TP1").type(41, 23, "GND");
}

// The rest of the library: both boxes, the diode across, the other three transistors, the
// inductor upright and the amplifier the other way round.
void gallery(Drawer& d) {
  d.place(10, 1, 2).place(4, 20, 4).place(11, 59, 2).place(8, 40, 8).place(13, 30, 12);
  d.place(15, 64, 16).place(9, 52, 21).place(7, 24, 24);
  d.wire({{19, 4}, {21, 4}})                           // the box to the diode
      .wire({{34, 4}, {60, 4}})                        // the diode to the tall box
      .wire({{40, 5}, {40, 9}})                        // down from there to a base: a T
      .wire({{33, 11}, {30, 11}, {30, 13}})            // an emitter to the inductor
      .wire({{47, 11}, {56, 11}})                      // a collector to its load
      .wire({{70, 16}, {63, 16}})                      // the inputs of the amplifier
      .wire({{70, 18}, {63, 18}})                      //
      .wire({{53, 17}, {52, 17}, {52, 21}, {51, 21}})  // its output to a base
      .wire({{46, 24}, {46, 23}})                      // an emitter to ground
      .wire({{45, 19}, {40, 19}})                      // a collector out
      .wire({{30, 19}, {30, 21}})                      // the inductor to a collector
      .wire({{20, 24}, {24, 24}, {24, 23}})            // a bias to a base from below
      .wire({{17, 21}, {12, 21}});                     // an emitter out
  d.type(6, 3, "CONTROL").type(6, 4, "X1").type(26, 3, "D1").type(61, 4, "SUPPLY");
  d.type(63, 5, "X2").type(43, 8, "Q2").type(32, 15, "L2").type(58, 11, "LOAD");
  d.type(71, 16, "IN-").type(71, 18, "IN+").type(58, 21, "U2").type(33, 23, "Q3");
  d.type(54, 23, "Q4").type(15, 24, "BIAS").type(8, 21, "SPK").type(35, 19, "OUT2");
  d.type(48, 24, "GND");
}

struct Script {
  const char* directory;
  std::function<void(Drawer&)> draw;
};

class ExamplePairs : public ::testing::TestWithParam<Script> {};

TEST_P(ExamplePairs, AreWhatTheEditorSavesFromTheirScript) {
  testing::ScratchDir scratch;
  scratch.enter();
  Session s;
  Drawer drawer(s);
  GetParam().draw(drawer);
  s.click(kSaveZone, 0).run();
  ASSERT_EQ(s.status(), 1);
  ASSERT_TRUE(s.err().empty() && s.out().empty()) << s.err() << s.out();
  for (const char* name : {"traxelon.txt", "traxelon.dat"}) {
    const auto committed = testing::source_path(GetParam().directory) / name;
    const std::string saved = testing::read_bytes(name);
    if (testing::updating_expected()) {
      std::filesystem::create_directories(committed.parent_path());
      testing::write_bytes(committed, saved);
    }
    EXPECT_EQ(saved, testing::read_bytes(committed)) << committed;
  }
}

void PrintTo(const Script& c, std::ostream* os) {
  *os << c.directory;
}

INSTANTIATE_TEST_SUITE_P(Drawn, ExamplePairs,
                         ::testing::Values(Script{"examples/amplifier", amplifier},
                                           Script{"examples/gallery", gallery}),
                         [](const auto& info) {
                           return std::string(info.param.directory).substr(9);
                         });

TEST(Examples, TogetherPlaceEverySymbolAndEveryKindOfJoint) {
  using namespace wiring;
  std::set<int> records;
  std::map<uint8_t, int> joints;  // by the sides a wire cell reaches
  int crossings = 0, junctions = 0;
  for (const testing::Example& example : testing::examples()) {
    Page page;
    init_page(page);
    ASSERT_TRUE(read_pair(page, testing::source_path(example.directory)).data) << example.name;
    const Wiring wiring(page);
    for (const Placement& p : wiring.components()) records.insert(p.record);
    for (int row = kSheetTop; row <= kSheetBottom; ++row) {
      for (int col = 0; col < kSheetColumns; ++col) {
        ++joints[wiring.arms(col, row)];
        crossings += wiring.is_crossing(col, row);
        junctions += wiring.is_junction(col, row);
      }
    }
  }
  EXPECT_EQ(records.size(), 16u);
  for (uint8_t corner : {kRight | kDown, kLeft | kDown, kRight | kUp, kLeft | kUp})
    EXPECT_GT(joints[corner], 0) << int(corner);
  EXPECT_GT(joints[kAcross | kUp] + joints[kAcross | kDown] + joints[kAlong | kLeft] +
                joints[kAlong | kRight],
            0);  // a T
  EXPECT_GT(crossings, 0);
  EXPECT_GT(junctions, 0);
}

}  // namespace
}  // namespace traxelon
