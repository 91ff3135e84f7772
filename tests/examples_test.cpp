// The example pairs under examples/amplifier, examples/gallery and examples/second-set are drawn
// with the editor, by the scripts below run through the real loop and saved with Save. Together
// with the stage in examples/ they place every symbol of both sets of the menu bar, with wires,
// the four corners a drag leaves, Ts, a crossing, a + junction and labels.
// TRAXELON_UPDATE_EXPECTED=1 writes them afresh.
#include "examples.h"

#include <gtest/gtest.h>

#include <cctype>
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

// The second set of the menu bar: a DC source through a switch and a diode pointing right to a
// node fed by a current source, then a potentiometer whose wiper drives an inverter of two
// MOSFETs; a sine source into a transformer, whose secondary drives a diode pointing down; a
// ground for each. Wires that start on a reference point are drawn before its symbol is placed.
void second_set(Drawer& d) {
  d.wire({{4, 10}, {4, 11}})                            // the DC source's foot to its ground
      .wire({{37, 3}, {37, 6}})                         // the node down to the current source
      .wire({{37, 14}, {37, 15}})                       // and that one's foot to its ground
      .wire({{30, 19}, {30, 20}})                       // the lower diode to its ground
      .wire({{62, 19}, {62, 20}})                       // the lower MOSFET's source to its ground
      .wire({{56, 10}, {55, 10}, {55, 16}, {57, 16}});  // the two gates
  d.place(17, 4, 1).place(16, 4, 10).place(22, 6, 2).place(20, 21, 2).place(23, 40, 2);
  d.place(18, 37, 5).place(16, 37, 14).place(19, 14, 11).place(26, 20, 11).place(21, 30, 11);
  d.place(16, 30, 19).place(25, 56, 10).place(24, 56, 16).place(16, 62, 19);
  d.wire({{5, 2}, {7, 2}})                             // the DC source to the switch
      .wire({{20, 2}, {22, 2}})                        // the switch to the diode
      .wire({{35, 2}, {41, 2}})                        // the diode to the potentiometer
      .wire({{54, 2}, {62, 2}, {62, 8}})               // its other end to the upper MOSFET's source
      .wire({{47, 6}, {47, 13}, {55, 13}})             // the wiper to the gates
      .wire({{15, 12}, {20, 12}})                      // the sine source to the primary
      .wire({{14, 19}, {14, 20}, {20, 20}, {20, 17}})  // and back from its other end
      .wire({{24, 12}, {30, 12}})                      // the secondary to the diode
      .wire({{23, 18}, {23, 20}, {30, 20}})            // and its other end to the diode's ground
      .wire({{63, 13}, {68, 13}});                     // the inverter's output
  d.type(37, 2, "+").type(62, 13, "+");                // the two junctions
  d.type(8, 5, "V1 12").type(11, 1, "S1").type(27, 1, "D1 1N4148").type(44, 1, "RV1 10k");
  d.type(41, 9, "I1 1m").type(9, 10, "V2 AC 1").type(18, 10, "T1 1:10").type(32, 15, "D2");
  d.type(64, 9, "M2 BS250").type(64, 17, "M1 2N7000").type(68, 13, "OUT");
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
                                           Script{"examples/gallery", gallery},
                                           Script{"examples/second-set", second_set}),
                         [](const auto& info) {
                           // The directory under examples/, letters and digits only.
                           std::string name;
                           for (char ch : std::string(info.param.directory).substr(9))
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           return name;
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
  EXPECT_EQ(records.size(), 27u);  // the first 16 and the 11 of the second set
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
