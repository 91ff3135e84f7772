// The three example circuits under examples/ (an RC low-pass, a voltage divider with a load, a
// common-emitter stage) and a broken copy of each under tests/broken/, drawn with the editor's
// own symbols by the scripts below, run through the real loop and saved with Save.
//
// Each example's `traxelon netlist` is its committed netlist.cir, and ngspice runs its committed
// deck simulate.cir, which includes that netlist and adds the sources and the analysis: the
// results are what the circuit's values give. `traxelon check` finds nothing in an example, and
// in each broken copy exactly the lines of its committed check.txt. TRAXELON_UPDATE_EXPECTED=1
// writes the pairs, the netlists and the expected findings afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "drawer.h"
#include "files_util.h"
#include "harness.h"
#include "ngspice.h"
#include "program.h"
#include "scratch_dir.h"

namespace traxelon {
namespace {

namespace fs = std::filesystem;
using testing::Drawer;
using testing::run_program;
using testing::run_traxelon;

// R1 10k from IN to OUT, C1 100n from OUT to ground. Broken: the wire from R1 to OUT starts one
// cell short of R1.
void rc_lowpass(Drawer& d, bool broken) {
  d.place(0, 10, 8).place(3, 34, 9);           // R1 across, C1 upright under the wire
  d.wire({{5, 8}, {11, 8}})                    // IN to R1
      .wire({{broken ? 25 : 24, 8}, {45, 8}})  // R1 to OUT
      .wire({{34, 8}, {34, 10}})               // down to C1: a T
      .wire({{34, 17}, {34, 19}});             // C1 to ground
  d.type(34, 8, "+").type(3, 8, "IN").type(45, 8, "OUT").type(33, 19, "GND");
  d.type(14, 7, "R1 10k").type(37, 12, "C1 100n");
}

// R1 10k from VIN to OUT, R2 22k from OUT to ground, and the load R3 47k beside R2, each to a
// GND of its own. Broken: the wire down to the load crosses the output wire, one cell past it,
// with no + where they meet.
void divider(Drawer& d, bool broken) {
  d.place(1, 21, 4).place(1, 21, 13).place(1, 36, 13);  // R1, R2 and R3 upright
  d.wire({{21, 2}, {21, 5}})                            // VIN down to R1
      .wire({{21, 12}, {21, 14}})                       // R1 to R2
      .wire({{22, 12}, {50, 12}})                       // across to OUT: a T
      .wire({{36, broken ? 11 : 12}, {36, 14}})         // down to the load
      .wire({{21, 21}, {21, 23}})                       // R2 to ground
      .wire({{36, 21}, {36, 23}});                      // R3 to ground
  d.type(21, 12, "+");
  if (!broken) d.type(36, 12, "+");
  d.type(20, 1, "VIN").type(50, 12, "OUT").type(20, 23, "GND").type(35, 23, "GND");
  d.type(23, 8, "R1 10k").type(23, 17, "R2 22k").type(38, 17, "R3 47k");
}

// Q1 with the bias divider R1 47k / R2 10k on its base, R3 4.7k from VCC to its collector
// (OUT), R4 1k from its emitter to ground, and C1 1u from IN to its base. A wire that passes a
// symbol's reference point is drawn, and a + typed there, before the symbol is placed, since a
// click there would take the symbol up. Broken: R4's label gives no value, an error since SPICE
// would run it as a default.
void common_emitter(Drawer& d, bool broken) {
  d.wire({{17, 1}, {37, 1}}).type(20, 1, "+").type(36, 1, "+");  // the VCC rail
  d.place(1, 20, 1).place(1, 36, 1);                             // R1 and R3 under it
  d.place(6, 30, 12).place(1, 20, 13).place(2, 5, 12);           // Q1, R2, C1
  d.wire({{37, 9}, {46, 9}})                                     // the collector to OUT
      .wire({{20, 9}, {20, 14}})                                 // R1 to R2 past the base node
      .wire({{19, 12}, {31, 12}})                                // C1 to the base, a T at the node
      .wire({{3, 12}, {6, 12}})                                  // IN to C1
      .wire({{36, 15}, {36, 16}});                               // the emitter to where R4 goes
  d.place(1, 36, 15);                                            // R4
  d.wire({{20, 21}, {20, 22}}).wire({{36, 23}, {36, 24}});       // R2 and R4 to ground
  d.type(36, 9, "+").type(20, 12, "+");
  d.type(14, 1, "VCC").type(46, 9, "OUT").type(1, 12, "IN");
  d.type(19, 22, "GND").type(35, 24, "GND");
  d.type(22, 5, "R1 47k").type(38, 5, "R3 4.7k").type(22, 17, "R2 10k");
  d.type(38, 19, broken ? "R4" : "R4 1k").type(9, 11, "C1 1u").type(38, 12, "Q1 BC547");
}

struct Example {
  const char* name;
  std::function<void(Drawer&, bool)> draw;
  bool flaw_is_a_warning;  // of the broken copy
};

const Example kExamples[] = {
    {"rc-lowpass", rc_lowpass, false},
    {"divider", divider, false},
    {"common-emitter", common_emitter, false},
};

std::string example_dir(const Example& e) {
  return "examples/" + std::string(e.name);
}
std::string broken_dir(const Example& e) {
  return "tests/broken/" + std::string(e.name);
}

// The committed file `relative` holds `bytes`; when updating, it is written so first.
void expect_committed(const std::string& relative, const std::string& bytes) {
  const fs::path committed = testing::source_path(relative);
  if (testing::updating_expected()) {
    fs::create_directories(committed.parent_path());
    testing::write_bytes(committed, bytes);
  }
  EXPECT_EQ(bytes, testing::read_bytes(committed)) << committed;
}

class CircuitExample : public ::testing::TestWithParam<Example> {};

TEST_P(CircuitExample, PairsAreWhatTheEditorSavesFromTheirScript) {
  for (bool broken : {false, true}) {
    testing::ScratchDir scratch;
    scratch.enter();
    testing::Session s;
    Drawer drawer(s);
    GetParam().draw(drawer, broken);
    s.click(testing::kSaveZone, 0).run();
    ASSERT_EQ(s.status(), 1);
    ASSERT_TRUE(s.err().empty() && s.out().empty()) << s.err() << s.out();
    const std::string dir = broken ? broken_dir(GetParam()) : example_dir(GetParam());
    for (const char* name : {"traxelon.txt", "traxelon.dat"})
      expect_committed(dir + "/" + name, testing::read_bytes(name));
  }
}

TEST_P(CircuitExample, NetlistIsTheCommittedOneAndCheckFindsNothing) {
  const std::string dir = testing::source_path(example_dir(GetParam())).string();
  const auto netlist = run_traxelon({"netlist", dir});
  ASSERT_EQ(netlist.status, 0) << netlist.err;
  EXPECT_EQ(netlist.err, "");
  expect_committed(example_dir(GetParam()) + "/netlist.cir", netlist.out);
  // The same pair gives the same bytes.
  EXPECT_EQ(run_traxelon({"netlist", dir}).out, netlist.out);

  const auto check = run_traxelon({"check", "--werror", dir});
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.out, "");
  EXPECT_EQ(check.err, "");
}

TEST_P(CircuitExample, CheckReportsExactlyTheBrokenCopysFlaws) {
  const std::string dir = broken_dir(GetParam());
  const std::string path = testing::source_path(dir).string();
  const auto check = run_traxelon({"check", path});
  EXPECT_EQ(check.status, GetParam().flaw_is_a_warning ? 0 : 1);
  EXPECT_EQ(check.err, "");
  expect_committed(dir + "/check.txt", check.out);
  // With --werror every finding is an error, and the check fails: as in CI.
  const auto strict = run_traxelon({"check", "--werror", path});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.out, std::regex_replace(check.out, std::regex(": warning: "), ": error: "));
}

void PrintTo(const Example& c, std::ostream* os) {
  *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Drawn, CircuitExample, ::testing::ValuesIn(kExamples),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::erase(name, '-');
                           return name;
                         });

// Drawings that are almost right, brought in by import as from a document: a resistor one
// character off and an inductor a loop short, a part shorted by its wiring, values with units
// and with text after them, a junction drawn as a crossing. check prints exactly the lines
// committed beside each (TRAXELON_UPDATE_EXPECTED=1 writes them afresh).
TEST(BrokenDrawing, CheckPrintsTheCommittedLines) {
  for (const char* name : {"misdrawn-parts", "shorted-parts", "values", "crossing"}) {
    SCOPED_TRACE(name);
    const std::string dir = "tests/broken/" + std::string(name);
    testing::ScratchDir scratch;
    const auto imported = run_traxelon({"import", "--output-dir=" + scratch.path(),
                                        testing::source_path(dir + "/drawing.txt").string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    const auto check = run_traxelon({"check", scratch.path()});
    EXPECT_EQ(check.err, "");
    expect_committed(dir + "/check.txt", check.out);
    EXPECT_EQ(check.status, check.out.find(": error: ") != std::string::npos ? 1 : 0);
    EXPECT_NE(check.out, "");
  }
}

// The amplifier of examples/amplifier is wired as drawn: its only findings are the subcircuit
// and the model its labels leave to the defaults.
TEST(Showcase, TheAmplifierHasNoWiringError) {
  const auto check = run_traxelon({"check", testing::source_path("examples/amplifier").string()});
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_EQ(check.out,
            "traxelon.txt:15:41: warning: XU1 names no subcircuit, OPAMP is used\n"
            "traxelon.txt:17:60: warning: D1 has no model, DDEFAULT is used\n");
}

// Runs the example's deck with ngspice in batch mode beside the netlist that traxelon makes of
// its pair, and returns the value ngspice prints for `quantity` ("f3db", "v(out)").
std::optional<double> simulated(const std::string& example, const std::string& quantity) {
  const std::string source = testing::source_path("examples/" + example).string();
  const auto netlist = run_traxelon({"netlist", source});
  EXPECT_EQ(netlist.status, 0) << netlist.err;
  const auto run = testing::run_ngspice(testing::read_bytes(source + "/simulate.cir"),
                                        {{"netlist.cir", netlist.out}});
  const auto value = run.value(quantity);
  if (!value) ADD_FAILURE() << "ngspice printed no " << quantity << ":\n" << run.run.out;
  return value;
}

TEST(Simulation, TheRcLowPassIs3DbDownAtOneOverTwoPiRC) {
  const double expected = 1 / (2 * std::numbers::pi * 10e3 * 100e-9);  // 159.15 Hz
  const auto f3db = simulated("rc-lowpass", "f3db");
  ASSERT_TRUE(f3db);
  EXPECT_NEAR(*f3db, expected, 0.01 * expected);
}

TEST(Simulation, TheDividerGivesItsRatioUnderItsLoad) {
  const double below = 22e3 * 47e3 / (22e3 + 47e3);  // R2 beside the load R3
  const double expected = 12 * below / (10e3 + below);
  const auto vout = simulated("divider", "v(out)");
  ASSERT_TRUE(vout);
  EXPECT_NEAR(*vout, expected, 0.001 * expected);
}

TEST(Simulation, TheCommonEmitterStagesCollectorSitsInItsWindow) {
  // The base divider gives 12 x 10k / 57k = 2.1 V; less a base-emitter drop of 0.55..0.75 V
  // across R4 1k and with a current gain of 100 or more, the collector current is 1.2..1.55 mA,
  // and R3 4.7k drops the collector from 12 V to 4.5..6.5 V.
  const auto vc = simulated("common-emitter", "v(out)");
  ASSERT_TRUE(vc);
  EXPECT_GT(*vc, 4.5);
  EXPECT_LT(*vc, 6.5);
}

}  // namespace
}  // namespace traxelon
