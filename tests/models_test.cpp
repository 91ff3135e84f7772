// The models the netlist brings along. Each card of the library meets its maker's datasheet when
// ngspice runs it; a drawing that names a diode, a transistor or no subcircuit for an amplifier
// simulates with nothing but its netlist included, to the value the model's own equations give;
// a deck's own definition of the same name wins.
#include "circuit/models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "circuit/netlist.h"
#include "ngspice.h"
#include "sheet_fixture.h"

namespace traxelon {
namespace {

using testing::line;
using testing::page_of;

// A deck around one circuit: the lines before its analysis, the operating point, and one value
// printed as `q`.
std::string op_deck(const std::string& circuit, const std::string& quantity) {
  return "deck\n" + circuit + "\n.op\n.control\nrun\nlet q = " + quantity +
         "\nprint q\nquit 0\n.endc\n.end\n";
}

struct DatasheetPoint {
  const char* model;
  const char* circuit;   // MODEL stands for the model's name
  const char* quantity;  // what is measured
  double low, high;      // the datasheet's limits
};

// Diodes: the forward voltage at the datasheet's current (the zener's breakdown at its test
// current). Transistors: the current gain at the datasheet's collector current and voltage.
// A model may have several.
const DatasheetPoint kDatasheets[] = {
    {"1N4148", "I1 0 a 10m\nD1 a 0 MODEL", "v(a)", 0.55, 1.0},
    {"1N4001", "I1 0 a 1\nD1 a 0 MODEL", "v(a)", 0.7, 1.1},
    {"1N5819", "I1 0 a 1\nD1 a 0 MODEL", "v(a)", 0.3, 0.6},
    {"1N751", "I1 0 a 20m\nD1 0 a MODEL", "v(a)", 5.1 * 0.9, 5.1 * 1.1},
    {"LED_RED", "I1 0 a 20m\nD1 a 0 MODEL", "v(a)", 1.9, 2.5},
    {"2N3904", "VC c 0 1\nIB 0 b 40u\nQ1 c b 0 MODEL", "-i(vc)/40u", 100, 300},
    {"2N3906", "VC c 0 -1\nIB b 0 60u\nQ1 c b 0 MODEL", "i(vc)/60u", 100, 300},
    {"2N2222", "VC c 0 10\nIB 0 b 1m\nQ1 c b 0 MODEL", "-i(vc)/1m", 100, 300},
    {"BC547", "VC c 0 5\nIB 0 b 7u\nQ1 c b 0 MODEL", "-i(vc)/7u", 200, 450},
    {"BC557", "VC c 0 -5\nIB b 0 6u\nQ1 c b 0 MODEL", "i(vc)/6u", 220, 475},
    // MOSFETs: the threshold, with the gate tied to the drain, at the datasheet's current; the
    // on-resistance at its gate voltage and drain current.
    {"2N7000", "I1 0 d 1m\nM1 d d 0 0 MODEL", "v(d)", 0.8, 3.0},
    {"2N7000", "VG g 0 10\nI1 0 d 0.5\nM1 d g 0 0 MODEL", "v(d)/0.5", 0, 5},
    {"BS250", "I1 d 0 1m\nM1 d d 0 0 MODEL", "-v(d)", 1.0, 3.5},
    {"BS250", "VG g 0 -10\nI1 d 0 0.2\nM1 d g 0 0 MODEL", "-v(d)/0.2", 0, 14},
};

TEST(ModelLibrary, EveryModelMeetsItsDatasheet) {
  for (const circuit::Model& m : circuit::model_library()) {
    SCOPED_TRACE(std::string(m.name));
    int points = 0;
    for (const DatasheetPoint& point : kDatasheets) {
      if (m.name != point.model) continue;
      ++points;
      std::string circuit = point.circuit;
      circuit.replace(circuit.find("MODEL"), 5, std::string(m.name));
      const auto run = testing::run_ngspice(
          op_deck(".model " + std::string(m.name) + " " + std::string(m.card) + "\n" + circuit,
                  point.quantity));
      const auto q = run.value("q");
      ASSERT_TRUE(q) << run.run.out;
      EXPECT_GE(*q, point.low) << point.quantity;
      EXPECT_LE(*q, point.high) << point.quantity;
      EXPECT_EQ(run.run.err.find("arning"), std::string::npos) << run.run.err;
    }
    EXPECT_GT(points, 0) << "no datasheet figure to hold the model to";
  }
}

TEST(ModelLibrary, NamesInAnyCaseAndTheGradesOfAPart) {
  ASSERT_NE(circuit::find_model("1n4148"), nullptr);
  EXPECT_EQ(circuit::find_model("1n4148")->name, "1N4148");
  EXPECT_EQ(circuit::find_model("BC547B")->name, "BC547");
  EXPECT_EQ(circuit::find_model("bc557b")->name, "BC557");
  EXPECT_EQ(circuit::find_model("2N2222A")->name, "2N2222");
  EXPECT_EQ(circuit::find_model("1N751A")->name, "1N751");
  EXPECT_EQ(circuit::find_model("bs250p")->name, "BS250");
  EXPECT_EQ(circuit::find_model("2N5089"), nullptr);
}

// Solves f(x) = 0 for x in [lo, hi], f rising.
double solve(const std::function<double(double)>& f, double lo, double hi) {
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    (f(mid) < 0 ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

constexpr double kThermalVoltage = 1.38064852e-23 * 300.15 / 1.6021766208e-19;  // at 27 °C

// The netlist of a drawing, as `traxelon netlist` writes it.
std::string netlist_of(const Page& page) {
  return circuit::netlist(circuit::Circuit(page));
}

// A half-wave rectifier: a 5 V, 50 Hz sine at IN through D1 1N4148 into R1 1k to ground.
Page rectifier() {
  std::vector<std::string> rows(12);
  rows[0] = line({{7, "D1 1N4148"}});
  rows[1] = line({{0, "OUT-+--"}, {20, "---IN"}});
  rows[2] = line({{4, "|"}});
  rows[6] = line({{6, "R1 1k"}});
  rows[10] = line({{4, "|"}});
  rows[11] = line({{3, "GND"}});
  return page_of(rows, {{4, 6, 2}, {1, 4, 3}});
}

const char* const kRectifierDeck =
    "half-wave rectifier\n"
    "%s"
    ".include netlist.cir\n"
    "VIN IN 0 SIN(0 5 50)\n"
    ".tran 10u 40m 0 10u\n"
    ".control\n"
    "run\n"
    "meas tran vmax MAX v(out) from=20m to=40m\n"
    "meas tran vmin MIN v(out) from=20m to=40m\n"
    "print vmax vmin\n"
    "quit 0\n"
    ".endc\n"
    ".end\n";

std::string rectifier_deck(const std::string& own_models = "") {
  std::string deck = kRectifierDeck;
  deck.replace(deck.find("%s"), 2, own_models);
  return deck;
}

// The peak across R when a diode of saturation current IS, emission coefficient N and series
// resistance RS passes the sine's peak.
double rectified_peak(double peak, double r, double is, double n, double rs) {
  const double i = solve(
      [&](double i) { return i * (r + rs) + n * kThermalVoltage * std::log(i / is + 1) - peak; }, 0,
      peak / r);
  return i * r;
}

TEST(Simulation, ARectifierWith1N4148RunsOnItsNetlistAlone) {
  const std::string netlist = netlist_of(rectifier());
  ASSERT_NE(netlist.find("D1 IN OUT 1N4148\n"), std::string::npos) << netlist;
  const auto run = testing::run_ngspice(rectifier_deck(), {{"netlist.cir", netlist}});
  // Fairchild's 1N4148: IS 5 nA, N 2, RS 0.8622 ohm.
  const double expected = rectified_peak(5, 1e3, 5e-9, 2, 0.8622);  // about 4.24 V
  ASSERT_TRUE(run.value("vmax")) << run.run.out;
  EXPECT_NEAR(*run.value("vmax"), expected, 1e-3);
  EXPECT_NEAR(*run.value("vmin"), 0, 1e-3);
}

TEST(Simulation, ADecksOwnDefinitionsBeforeTheIncludeWin) {
  const auto run = testing::run_ngspice(rectifier_deck(".model 1N4148 D(IS=1e-14 N=1)\n"),
                                        {{"netlist.cir", netlist_of(rectifier())}});
  ASSERT_TRUE(run.value("vmax")) << run.run.out;
  EXPECT_NEAR(*run.value("vmax"), rectified_peak(5, 1e3, 1e-14, 1, 0), 1e-3);
}

// An emitter follower: Q1 2N3904, its collector at VCC, its base at IN, R1 1k from its emitter
// (OUT) to ground.
Page follower() {
  std::vector<std::string> rows(17);
  rows[1] = line({{10, "VCC"}});
  rows[4] = line({{4, "IN"}, {13, "Q1 2N3904"}});
  rows[7] = line({{11, "+-OUT"}});
  rows[11] = line({{13, "R1 1k"}});
  rows[15] = line({{11, "|"}});
  rows[16] = line({{10, "GND"}});
  return page_of(rows, {{6, 5, 5}, {1, 11, 8}});
}

TEST(Simulation, ATransistorStageWith2N3904RunsOnItsNetlistAlone) {
  const std::string netlist = netlist_of(follower());
  ASSERT_NE(netlist.find("Q1 VCC IN OUT 2N3904\n"), std::string::npos) << netlist;
  const std::string deck = op_deck(".include netlist.cir\nVCC VCC 0 10\nVIN IN 0 5", "v(out)");
  const auto run = testing::run_ngspice(deck, {{"netlist.cir", netlist}});
  ASSERT_TRUE(run.value("q")) << run.run.out;

  // Fairchild's 2N3904 in the Gummel-Poon equations: the emitter current through 1k sets the
  // base-emitter voltage below the 5 V at the base.
  const double is = 6.734e-15, bf = 416.4, ise = 6.734e-15, ne = 1.259, vaf = 74.03;
  const double ikf = 66.78e-3, rb = 10, vt = kThermalVoltage;
  double ib = 0;
  const double vbe = solve(
      [&](double vbe) {
        const double cbe = is * (std::exp(vbe / vt) - 1);
        const double q1 = 1 / (1 + (10 - 5) / vaf), q2 = cbe / ikf;
        const double qb = q1 * (1 + std::sqrt(1 + 4 * q2)) / 2;
        ib = cbe / bf + ise * (std::exp(vbe / (ne * vt)) - 1);
        const double ie = cbe / qb + ib;
        return ie * 1e3 - (5 - ib * rb - vbe);
      },
      0.3, 0.9);
  const double expected = 5 - ib * rb - vbe;  // about 4.3 V
  EXPECT_NEAR(*run.value("q"), expected, 1e-3);
}

// An inverting amplifier: IN through R1 1k to the inverting input of an amplifier whose label
// names no subcircuit, R2 10k from there to its output (OUT), its non-inverting input at ground.
Page inverting_amplifier() {
  std::vector<std::string> rows(9);
  rows[1] = line({{24, "R2 10k"}});
  rows[2] = line({{19, "+-"}, {34, "-+"}});
  rows[3] = line({{19, "|"}, {35, "|"}});
  rows[4] = line({{8, "R1 1k"}, {19, "|"}, {35, "|"}});
  rows[5] = line({{1, "IN--"}, {18, "-+-"}, {35, "|"}});
  rows[6] = line({{31, "-----+-OUT"}});
  rows[7] = line({{17, "GND-"}});
  return page_of(rows, {{0, 4, 6}, {0, 20, 3}, {14, 20, 6}});
}

TEST(Simulation, AnAmplifierNamingNoSubcircuitRunsOnItsNetlistAlone) {
  const std::string netlist = netlist_of(inverting_amplifier());
  ASSERT_NE(netlist.find("XU1 R1_2 0 OUT OPAMP\n"), std::string::npos) << netlist;
  const std::string deck = op_deck(".include netlist.cir\nVIN IN 0 0.5", "v(out)");
  const auto run = testing::run_ngspice(deck, {{"netlist.cir", netlist}});
  ASSERT_TRUE(run.value("q")) << run.run.out;
  // -R2/R1 of the input, less what a gain of 10^6 leaves.
  const double gain = 10, open_loop = 1e6;
  const double expected = -gain * 0.5 / (1 + (1 + gain) / open_loop);
  EXPECT_NEAR(*run.value("q"), expected, 1e-6 * std::abs(expected)) << netlist;

  // A deck's own subcircuit of that name wins: one of gain 2 makes the stage's gain 10/(1+11/2).
  const std::string own =
      ".subckt OPAMP inm inp out\nE1 out 0 inp inm 2\n.ends OPAMP\n" + deck.substr(5);
  const auto with_own = testing::run_ngspice("deck\n" + own, {{"netlist.cir", netlist}});
  ASSERT_TRUE(with_own.value("q")) << with_own.run.out;
  EXPECT_NEAR(*with_own.value("q"), -gain * 0.5 / (1 + (1 + gain) / 2), 1e-6);
}

}  // namespace
}  // namespace traxelon
