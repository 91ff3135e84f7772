// The example circuits under examples/ (an RC low-pass, a voltage divider with a load, a
// common-emitter stage; with the second set of symbols a half-wave rectifier, a MOSFET switch, a
// transformer, a potentiometer divider) and a broken copy of each under tests/broken/, drawn by
// the scripts below, run through the real loop and saved with Save.
//
// Each example's `traxelon netlist` is its committed netlist.cir. Every example draws its
// sources, and `traxelon simulate` runs it as it is; for the first three ngspice also runs the
// committed deck simulate.cir in batch mode, which includes that netlist and adds the analysis.
// The results are what the circuits' values give. `traxelon check` finds nothing in an example, and
// in each broken copy exactly the lines of its committed check.txt. TRAXELON_UPDATE_EXPECTED=1
// writes the pairs, the netlists and the expected findings afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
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

// Records of the second set, as the scripts below place them.
constexpr int kGround = 16, kDcSource = 17, kSineSource = 19, kDiodeRight = 20, kSwitch = 22,
              kPotentiometer = 23, kNMosfet = 24, kTransformer = 26;

// V1, 1 V for an AC sweep, driving IN; R1 10k from IN to OUT, C1 100n from OUT to ground. The
// source hangs from the input wire, its ground symbol under it. Broken: the wire from R1 to OUT
// starts one cell short of R1.
void rc_lowpass(Drawer& d, bool broken) {
  d.place(0, 10, 8).place(3, 34, 9);           // R1 across, C1 upright under the wire
  d.wire({{5, 8}, {11, 8}})                    // IN to R1
      .wire({{broken ? 25 : 24, 8}, {45, 8}})  // R1 to OUT
      .wire({{34, 8}, {34, 10}})               // down to C1: a T
      .wire({{34, 17}, {34, 19}});             // C1 to ground
  d.type(34, 8, "+").type(7, 8, "+");          // the Ts down to C1 and to V1
  d.place(kDcSource, 7, 8).place(kGround, 7, 16);
  d.type(3, 8, "IN").type(45, 8, "OUT").type(33, 19, "GND");
  d.type(14, 7, "R1 10k").type(37, 12, "C1 100n").type(11, 12, "V1 AC 1");
}

// V1 12 V at VIN, R1 10k from VIN to OUT, R2 22k from OUT to ground, and the load R3 47k beside
// R2, each to a GND of its own; V1 on a ground symbol. Broken: the wire down to the load crosses
// the output wire, one cell past it, with no + where they meet.
void divider(Drawer& d, bool broken) {
  d.wire({{10, 4}, {10, 3}, {21, 3}}).type(10, 3, "+");  // V1's + end over to VIN's wire
  d.place(kDcSource, 10, 4).place(kGround, 10, 12).type(2, 8, "V1 12");
  d.place(1, 21, 4).place(1, 21, 13).place(1, 36, 13);  // R1, R2 and R3 upright
  d.wire({{21, 2}, {21, 5}})                            // VIN down to R1
      .wire({{21, 12}, {21, 14}})                       // R1 to R2
      .wire({{22, 12}, {50, 12}})                       // across to OUT: a T
      .wire({{36, broken ? 11 : 12}, {36, 14}})         // down to the load
      .wire({{21, 21}, {21, 23}})                       // R2 to ground
      .wire({{36, 21}, {36, 23}});                      // R3 to ground
  d.type(21, 12, "+").type(21, 3, "+");
  if (!broken) d.type(36, 12, "+");
  d.type(20, 1, "VIN").type(50, 12, "OUT").type(20, 23, "GND").type(35, 23, "GND");
  d.type(23, 8, "R1 10k").type(23, 17, "R2 22k").type(38, 17, "R3 47k");
}

// Q1 with the bias divider R1 47k / R2 10k on its base, R3 4.7k from VCC to its collector
// (OUT), R4 1k from its emitter to ground, and C1 1u from IN to its base; V1 12 V at the end of
// the VCC rail, and V2 (1 V for an AC sweep) at IN, each on a ground symbol. A wire that passes
// a symbol's reference point is drawn, and a + typed there, before the symbol is placed, since a
// click there would take the symbol up. Broken: R4's label gives no value, an error since SPICE
// would run it as a default.
void common_emitter(Drawer& d, bool broken) {
  d.wire({{17, 1}, {37, 1}}).type(20, 1, "+").type(36, 1, "+");  // the VCC rail
  d.wire({{37, 1}, {55, 1}}).type(55, 1, "+");                   // on to V1
  d.place(kDcSource, 55, 1).place(kGround, 55, 9);
  d.place(1, 20, 1).place(1, 36, 1);                    // R1 and R3 under it
  d.place(6, 30, 12).place(1, 20, 13).place(2, 5, 12);  // Q1, R2, C1
  d.wire({{37, 9}, {46, 9}})                            // the collector to OUT
      .wire({{20, 9}, {20, 14}})                        // R1 to R2 past the base node
      .wire({{19, 12}, {31, 12}})                       // C1 to the base, a T at the node
      .wire({{3, 12}, {6, 12}})                         // IN to C1
      .type(4, 12, "+")                                 // the T down to V2
      .wire({{36, 15}, {36, 16}});                      // the emitter to where R4 goes
  d.place(kSineSource, 4, 12).place(kGround, 4, 19);
  d.place(1, 36, 15);                                       // R4
  d.wire({{20, 21}, {20, 22}}).wire({{36, 23}, {36, 24}});  // R2 and R4 to ground
  d.type(36, 9, "+").type(20, 12, "+");
  d.type(14, 1, "VCC").type(46, 9, "OUT").type(1, 12, "IN");
  d.type(19, 22, "GND").type(35, 24, "GND");
  d.type(22, 5, "R1 47k").type(38, 5, "R3 4.7k").type(22, 17, "R2 10k");
  d.type(38, 19, broken ? "R4" : "R4 1k").type(9, 11, "C1 1u").type(38, 12, "Q1 BC547");
  d.type(59, 5, "V1 12").type(8, 16, "V2 AC 1");
}

// V1, a 10 V 1 kHz sine, through D1 1N4148 (cathode on the right) into R1 1k at OUT, the source
// and the resistor each on a ground symbol. A lead end and the ground symbol's lead end meet
// head on, the ground placed on the part's last cell. Broken: the source's label gives no value.
void rectifier(Drawer& d, bool broken) {
  d.wire({{7, 5}, {11, 5}})      // V1's + end, from its side, to D1
      .wire({{24, 5}, {34, 5}})  // D1 to OUT, past R1's reference point
      .type(30, 5, "+");         // the T down to R1
  d.place(kSineSource, 6, 4).place(kGround, 6, 11);
  d.place(kDiodeRight, 10, 5).place(1, 30, 5).place(kGround, 30, 12);
  d.type(1, 3, broken ? "V1" : "V1 SIN(0 10 1k)").type(14, 4, "D1 1N4148");
  d.type(32, 8, "R1 1k").type(34, 5, "OUT");
}

// M1 2N7000 switching the load R1 1k from V1 12 V: its gate from V2 5 V through S1, which R2
// 100k pulls down when it is open. `closed` is S1's state. Broken: M1 names a P-channel model.
void mosfet_switch_as(Drawer& d, bool closed, bool broken) {
  d.wire({{5, 11}, {9, 11}})       // V2's + end to S1
      .wire({{22, 11}, {31, 11}})  // S1 to the gate, past R2's reference point
      .type(26, 11, "+")           // the T down to R2
      .wire({{37, 2}, {50, 2}})    // R1's top to V1's + end
      .wire({{37, 9}, {41, 9}});   // the drain to OUT
  d.place(kDcSource, 4, 10).place(kGround, 4, 18).place(kSwitch, 8, 11);
  d.place(1, 26, 11).place(kGround, 26, 18).place(kNMosfet, 30, 11).place(kGround, 36, 13);
  d.place(1, 36, 1).place(kDcSource, 50, 1).place(kGround, 50, 9);
  d.type(8, 14, "V2 5").type(12, 10, closed ? "S1 closed" : "S1 open").type(28, 15, "R2 100k");
  d.type(38, 12, broken ? "M1 BS250" : "M1 2N7000").type(31, 5, "R1 1k").type(54, 5, "V1 12");
  d.type(41, 9, "OUT");
}
void mosfet_switch(Drawer& d, bool broken) {
  mosfet_switch_as(d, true, broken);
}

// V1, a 10 V 1 kHz sine, through R1 10 into the primary of T1 10:1, whose secondary drives the
// load R2 1k at OUT; each side on a ground symbol of its own. Broken: the transformer's label
// gives no turns ratio.
void transformer(Drawer& d, bool broken) {
  d.wire({{5, 4}, {9, 4}})       // V1's + end to R1
      .wire({{22, 4}, {30, 4}})  // R1 to the primary's top, from its side
      .wire({{29, 9}, {25, 9}})  // the primary's foot to its ground
      .wire({{34, 4}, {45, 4}})  // the secondary's top to OUT, past R2
      .type(40, 4, "+");         // the T down to R2
  d.place(kSineSource, 4, 3).place(kGround, 4, 10).place(0, 8, 4).place(kTransformer, 30, 3);
  d.place(kGround, 25, 8).place(kGround, 33, 9).place(1, 40, 4).place(kGround, 40, 11);
  d.type(0, 2, "V1 SIN(0 10 1k)").type(12, 3, "R1 10").type(23, 6, broken ? "T1" : "T1 10:1");
  d.type(42, 8, "R2 1k").type(45, 4, "OUT");
}

// V1 10 V across the potentiometer RV1 10k, its wiper at 30% from pin 1 giving OUT. Broken: the
// position lacks its %.
void potentiometer(Drawer& d, bool broken) {
  d.wire({{5, 4}, {9, 4}})                 // V1's + end to RV1's pin 1
      .wire({{22, 4}, {25, 4}})            // its pin 2 to a ground symbol, from the side
      .wire({{15, 8}, {15, 9}, {21, 9}});  // the wiper to OUT
  d.place(kDcSource, 4, 3).place(kGround, 4, 11).place(kPotentiometer, 8, 4);
  d.place(kGround, 25, 3);
  d.type(8, 8, "V1 10").type(10, 3, broken ? "RV1 10k 30" : "RV1 10k 30%").type(21, 9, "OUT");
}

struct Example {
  const char* name;
  std::function<void(Drawer&, bool)> draw;
  bool flaw_is_a_warning;  // of the broken copy
};

const Example kExamples[] = {
    {"rc-lowpass", rc_lowpass, false},         {"divider", divider, false},
    {"common-emitter", common_emitter, false}, {"half-wave-rectifier", rectifier, false},
    {"mosfet-switch", mosfet_switch, false},   {"transformer", transformer, false},
    {"potentiometer", potentiometer, false},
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

// Draws with `draw` through the real loop and saves into the current directory.
void draw_and_save(const std::function<void(Drawer&)>& draw) {
  testing::Session s;
  Drawer drawer(s);
  draw(drawer);
  s.click(testing::kSaveZone, 0).run();
  ASSERT_EQ(s.status(), 1);
  ASSERT_TRUE(s.err().empty() && s.out().empty()) << s.err() << s.out();
}

TEST_P(CircuitExample, PairsAreWhatTheEditorSavesFromTheirScript) {
  for (bool broken : {false, true}) {
    testing::ScratchDir scratch;
    scratch.enter();
    draw_and_save([&](Drawer& d) { GetParam().draw(d, broken); });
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

// The second set's showcase is wired as drawn too: its one finding is the model its label
// leaves to the default.
TEST(Showcase, TheSecondSetHasNoWiringError) {
  const auto check = run_traxelon({"check", testing::source_path("examples/second-set").string()});
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_EQ(check.out, "traxelon.txt:15:33: warning: D2 has no model, DDEFAULT is used\n");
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

// The examples draw their sources, so `traxelon simulate` runs them as they are. Returns the CSV or
// the table it writes for `options` on the pair in `dir`.
std::string simulate(const std::string& dir, const std::vector<std::string>& options) {
  std::vector<std::string> args = {"simulate"};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(dir);
  const auto run = run_traxelon(args);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  return run.out;
}

// The value of column `column` in each line of a CSV after its heading, from time `from` on.
std::vector<double> column_of(const std::string& csv, size_t column, double from) {
  std::vector<double> values;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);  // the heading
  while (std::getline(lines, line)) {
    std::vector<double> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(std::stod(cell));
    if (cells.size() > column && cells[0] >= from) values.push_back(cells[column]);
  }
  return values;
}

// The voltage the operating point gives a net: its line "V(NET)   8.250 V", in engineering
// notation with an SI prefix.
std::optional<double> operating_point(const std::string& table, const std::string& net) {
  const std::regex line("^V\\(" + net + "\\) +(-?[0-9.]+) ([munpkM]?)V$", std::regex::multiline);
  std::smatch m;
  if (!std::regex_search(table, m, line)) return std::nullopt;
  const std::string prefix = m[2].str();
  const double scale = prefix.empty()  ? 1
                       : prefix == "m" ? 1e-3
                       : prefix == "u" ? 1e-6
                       : prefix == "n" ? 1e-9
                       : prefix == "p" ? 1e-12
                       : prefix == "k" ? 1e3
                                       : 1e6;
  return std::stod(m[1].str()) * scale;
}

// Both from the deck run by `ngspice -b` and from `traxelon simulate --ac`.
TEST(Simulation, TheRcLowPassIs3DbDownAtOneOverTwoPiRC) {
  const double expected = 1 / (2 * std::numbers::pi * 10e3 * 100e-9);  // 159.15 Hz
  const auto f3db = simulated("rc-lowpass", "f3db");
  ASSERT_TRUE(f3db);
  EXPECT_NEAR(*f3db, expected, 0.01 * expected);

  const std::string csv = simulate(testing::source_path("examples/rc-lowpass").string(),
                                   {"--ac=1:100k:1000", "--probe=OUT"});
  ASSERT_EQ(csv.substr(0, csv.find('\n')), "frequency/Hz,V(OUT)/dB,V(OUT)/deg");
  const std::vector<double> f = column_of(csv, 0, 0), gain = column_of(csv, 1, 0);
  ASSERT_EQ(f.size(), 5001u);
  std::optional<double> crossing;
  for (size_t i = 1; i < f.size() && !crossing; ++i)
    if (gain[i - 1] >= -3 && gain[i] < -3)  // between two points, on the logarithmic axis
      crossing = f[i - 1] * std::pow(f[i] / f[i - 1], (-3 - gain[i - 1]) / (gain[i] - gain[i - 1]));
  ASSERT_TRUE(crossing);
  EXPECT_NEAR(*crossing, expected, 0.01 * expected);
}

TEST(Simulation, TheDividerGivesItsRatioUnderItsLoad) {
  const double below = 22e3 * 47e3 / (22e3 + 47e3);  // R2 beside the load R3
  const double expected = 12 * below / (10e3 + below);
  const auto vout = simulated("divider", "v(out)");
  ASSERT_TRUE(vout);
  EXPECT_NEAR(*vout, expected, 0.001 * expected);
  const auto simulated_out = operating_point(
      simulate(testing::source_path("examples/divider").string(), {"--digits=8"}), "OUT");
  ASSERT_TRUE(simulated_out);
  EXPECT_NEAR(*simulated_out, expected, 0.001 * expected);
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

TEST(Simulation, TheRectifiersPeakIsTheSinesLessTheDiodesDrop) {
  // At the peak the diode passes (10 V - its drop) / 1k: the drop from the diode equation with
  // the 1N4148 card's IS, N and RS.
  const double is = 5.0e-9, n = 2.0, rs = 0.8622, r = 1e3, peak = 10;
  const double vt = 1.38064852e-23 * 300.15 / 1.6021766208e-19;
  double lo = 0, hi = peak / r;
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    const double f = mid * (r + rs) + n * vt * std::log(mid / is + 1) - peak;
    (f < 0 ? lo : hi) = mid;
  }
  const double expected = lo * r;  // about 9.25 V
  const std::string csv = simulate(testing::source_path("examples/half-wave-rectifier").string(),
                                   {"--tran=5u:3m", "--probe=OUT"});
  const std::vector<double> out = column_of(csv, 1, 1e-3);
  ASSERT_FALSE(out.empty()) << csv;
  EXPECT_NEAR(*std::max_element(out.begin(), out.end()), expected, 0.02 * expected);
  // The other half-wave is blocked: OUT stays at 0 V but for the diode's leakage.
  EXPECT_NEAR(*std::min_element(out.begin(), out.end()), 0, 0.01);
}

TEST(Simulation, TheMosfetSwitchIsOnWhenItsGateIsDrivenAndOffWhenNot) {
  // On: the gate at 5 V; the 2N7000 card's square law (its linear region, then saturation), its
  // source resistance RS in series, carries (12 V - V(OUT)) / 1k.
  const double vto = 2.474, kp = 0.296, lambda = 267e-6, rs = 1.68;
  double lo = 0, hi = 12;
  for (int i = 0; i < 200; ++i) {
    const double vd = (lo + hi) / 2, id = (12 - vd) / 1e3;
    const double vgs = 5 - id * rs, vds = std::min(vd - id * rs, vgs - vto);
    const double channel = kp * (vgs - vto - vds / 2) * vds * (1 + lambda * (vd - id * rs));
    (channel < id ? lo : hi) = vd;
  }
  const double on = lo;  // about 36 mV
  const auto closed = operating_point(
      simulate(testing::source_path("examples/mosfet-switch").string(), {"--probe=OUT"}), "OUT");
  ASSERT_TRUE(closed);
  EXPECT_NEAR(*closed, on, 0.05 * on);

  // Off: S1 open, R2 holds the gate at 0 V, and no current leaves OUT at 12 V.
  testing::ScratchDir scratch;
  scratch.enter();
  draw_and_save([](Drawer& d) { mosfet_switch_as(d, false, false); });
  const auto open = operating_point(simulate(scratch.path(), {"--probe=OUT"}), "OUT");
  ASSERT_TRUE(open);
  EXPECT_NEAR(*open, 12, 0.05 * 12);
}

TEST(Simulation, TheTransformerStepsTheSineDownByItsTurnsRatio) {
  const std::string csv = simulate(testing::source_path("examples/transformer").string(),
                                   {"--tran=5u:3m", "--probe=R1_2,OUT"});
  ASSERT_NE(csv.find("time/s,V(R1_2)/V,V(OUT)/V\n"), std::string::npos) << csv.substr(0, 80);
  const std::vector<double> primary = column_of(csv, 1, 1e-3), secondary = column_of(csv, 2, 1e-3);
  ASSERT_FALSE(primary.empty());
  const double ratio = *std::max_element(secondary.begin(), secondary.end()) /
                       *std::max_element(primary.begin(), primary.end());
  EXPECT_NEAR(ratio, 0.1, 0.001);
}

TEST(Simulation, ThePotentiometerAt30PercentDividesItsVoltage) {
  // 3k from pin 1 at 10 V to the wiper, 7k from there to pin 2 at ground.
  const auto out = operating_point(
      simulate(testing::source_path("examples/potentiometer").string(), {"--digits=8"}), "OUT");
  ASSERT_TRUE(out);
  EXPECT_NEAR(*out, 7, 0.001 * 7);
}

}  // namespace
}  // namespace traxelon
