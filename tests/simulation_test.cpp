// ngspice run as a library on decks held in memory: results against the analytic values (a
// divider, the -3 dB point of an RC low-pass, its step response), analyses one after another in
// one process whatever went wrong before, the time limit, ngspice's own reasons for a circuit it
// rejects, nothing of its output on the terminal, and no line reaching it that it would obey as
// a command.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/netlist.h"
#include "scratch_dir.h"
#include "sheet_fixture.h"
#include "simulation/deck.h"
#include "simulation/numbers.h"
#include "simulation/simulate.h"

namespace traxelon {
namespace {

using simulation::Analysis;
using simulation::AnalysisKind;

const Analysis kOp{};

// A divider of 12 V by 10k and 22k || 47k.
const char* const kDivider = "V1 VIN 0 DC 12\nR1 VIN OUT 10k\nR2 OUT 0 22k\nR3 OUT 0 47k\n";
const double kDividerOut = 12 * (22e3 * 47e3 / 69e3) / (10e3 + 22e3 * 47e3 / 69e3);

// An RC low-pass, 10k and 100n: 3 dB down at 1/(2 pi RC), a time constant of 1 ms.
const char* const kLowPass =
    "V1 IN 0 DC 0 AC 1 PULSE(0 1 0 1n 1n 1 2)\nR1 IN OUT 10k\nC1 OUT 0 100n\n";
const double kCorner = 1 / (2 * M_PI * 10e3 * 100e-9);

double value_at(const simulation::Simulation& s, const char* vector, size_t i = 0) {
  const simulation::Vector* v = s.plot ? s.plot->find(vector) : nullptr;
  if (!v || v->real.size() <= i) {
    ADD_FAILURE() << "no " << vector << " in the results: " << s.error;
    return NAN;
  }
  return v->real[i];
}

TEST(SimulationEngine, OperatingPointOfADividerWithinATenthOfAPercent) {
  const auto s = simulation::simulate(kDivider, kOp);
  ASSERT_TRUE(s.plot) << s.error;
  EXPECT_NEAR(value_at(s, "out"), kDividerOut, kDividerOut * 1e-3);
  EXPECT_DOUBLE_EQ(value_at(s, "VIN"), 12);
  // The source's current, into its + end: the divider draws 12 V / (10k + 22k || 47k).
  EXPECT_NEAR(value_at(s, "v1#branch"), -(12 - kDividerOut) / 10e3, 1e-9);
}

TEST(SimulationEngine, LowPassIsThreeDecibelsDownAtItsCornerWithinOnePercent) {
  const auto s = simulation::simulate(kLowPass, {AnalysisKind::kAc, 1, 100e3, 0, 100});
  ASSERT_TRUE(s.plot) << s.error;
  const simulation::Vector* f = s.plot->find("frequency");
  const simulation::Vector* out = s.plot->find("out");
  ASSERT_TRUE(f && out);
  ASSERT_EQ(f->real.size(), 501u);  // 5 decades of 100, and the end
  ASSERT_EQ(out->imag.size(), out->real.size());
  // Where the gain crosses -3.0103 dB, between two points on the log scale.
  double corner = 0;
  for (size_t i = 1; i < f->real.size() && corner == 0; ++i) {
    auto db = [&](size_t k) { return 20 * std::log10(std::hypot(out->real[k], out->imag[k])); };
    const double target = -10 * std::log10(2.0);
    if (db(i - 1) >= target && db(i) < target) {
      const double t = (db(i - 1) - target) / (db(i - 1) - db(i));
      corner = std::pow(10, std::log10(f->real[i - 1]) +
                                t * (std::log10(f->real[i]) - std::log10(f->real[i - 1])));
    }
  }
  EXPECT_NEAR(corner, kCorner, kCorner * 0.01);
}

TEST(SimulationEngine, TransientStepResponseOfTheLowPass) {
  const auto s = simulation::simulate(kLowPass, {AnalysisKind::kTransient, 0, 5e-3, 10e-6, 0});
  ASSERT_TRUE(s.plot) << s.error;
  const simulation::Vector* t = s.plot->find("time");
  const simulation::Vector* out = s.plot->find("out");
  ASSERT_TRUE(t && out);
  ASSERT_GE(t->real.size(), 500u);  // a point at least every 10 us
  EXPECT_DOUBLE_EQ(t->real.front(), 0);
  EXPECT_NEAR(t->real.back(), 5e-3, 1e-12);
  // 1 - e^-(t/RC) at every point.
  for (size_t i = 0; i < t->real.size(); ++i)
    ASSERT_NEAR(out->real[i], 1 - std::exp(-t->real[i] / 1e-3), 5e-3) << "t = " << t->real[i];
}

TEST(SimulationEngine, AnalysesFollowOneAnotherWhateverWentWrongBefore) {
  // The program's own SIGINT handler stays, whatever ngspice sets while it works.
  struct sigaction mine {
  }, seen{};
  mine.sa_handler = [](int) {};
  sigaction(SIGINT, &mine, nullptr);

  ASSERT_NEAR(value_at(simulation::simulate(kDivider, kOp), "out"), kDividerOut, 1e-6);
  // A circuit ngspice rejects leaves nothing behind: the next runs its own circuit, not the last.
  const auto rejected = simulation::simulate("R1 A 0 1k\nX1 A 0 NOSUCH\n", kOp);
  EXPECT_FALSE(rejected.plot);
  EXPECT_EQ(rejected.error, "ngspice: unknown subckt: x1 a 0 nosuch");
  const auto model = simulation::simulate("V1 A 0 1\nD1 A 0 XYZ99\n", kOp);
  EXPECT_EQ(model.error, "ngspice: could not find a valid modelname: d1 a 0 xyz99");
  // A transient far too long for its time limit is stopped, and the engine goes on.
  const auto stopped = simulation::simulate(kLowPass, {AnalysisKind::kTransient, 0, 10, 1e-9, 0},
                                            std::chrono::milliseconds(200));
  EXPECT_FALSE(stopped.plot);
  EXPECT_EQ(stopped.error, "the analysis did not finish within 0.2 s and was stopped");
  const auto second = simulation::simulate("V1 VIN 0 DC 5\nR1 VIN OUT 1k\nR2 OUT 0 4k\n", kOp);
  EXPECT_NEAR(value_at(second, "out"), 4, 1e-9);
  EXPECT_FALSE(second.plot->find("v1#branch") == nullptr);
  EXPECT_TRUE(second.plot->find("r3") == nullptr);

  sigaction(SIGINT, nullptr, &seen);
  EXPECT_EQ(seen.sa_handler, mine.sa_handler);
  signal(SIGINT, SIG_DFL);
}

TEST(SimulationEngine, ANodeWithoutADcPathIsAFailureNamingIt) {
  // OUT is held by nothing but a capacitor: ngspice finds an answer only after gmin stepping.
  const auto s =
      simulation::simulate("V1 IN 0 DC 1\nC1 IN OUT 1u\nR1 OUT B 1k\nR2 B OUT 1k\n", kOp);
  EXPECT_FALSE(s.plot);
  EXPECT_EQ(s.floating, "out");
  EXPECT_EQ(s.error,
            "ngspice: singular matrix at node out: a node that no DC path joins to the ground, or "
            "a loop of sources");
}

TEST(SimulationEngine, NodesAreFoundByTheirOwnNamesOnly) {
  // ngspice writes v(1n) for a node that begins with a digit; a node named like a vector of
  // another plot ("const.pi") is this plot's node, not the constant.
  const auto s = simulation::simulate(
      "V1 +5V 0 12\nR1 +5V V- 1k\nR2 V- 1N 1k\nR3 1N const.pi 1k\nR4 const.pi 0 1k\n", kOp);
  ASSERT_TRUE(s.plot) << s.error;
  EXPECT_DOUBLE_EQ(value_at(s, "+5v"), 12);
  EXPECT_NEAR(value_at(s, "v-"), 9, 1e-9);
  EXPECT_NEAR(value_at(s, "v(1n)"), 6, 1e-9);
  EXPECT_NEAR(value_at(s, "const.pi"), 3, 1e-9);
}

TEST(SimulationEngine, NothingOfNgspiceReachesTheTerminal) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const auto good = simulation::simulate(kDivider, kOp);
  const auto bad = simulation::simulate("R1 A\n", kOp);
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(good.plot);
  EXPECT_FALSE(bad.error.empty());
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
}

TEST(SimulationDeck, OnlyDevicesAndModelsReachNgspice) {
  const auto deck = simulation::checked_deck(
      "* a comment\n\nR1 IN OUT 10k\n.model DDEFAULT D(IS=1e-14 N=1.05)\n.subckt AMP a b\n"
      "E1 b 0 a 0 1e5\n.ends\n");
  EXPECT_EQ(deck.problem, "");
  EXPECT_EQ(deck.lines,
            (std::vector<std::string>{"traxelon simulate", "R1 IN OUT 10k",
                                      ".model DDEFAULT D(IS=1e-14 N=1.05)", ".subckt AMP a b",
                                      "E1 b 0 a 0 1e5", ".ends", ".end"}));

  // Every way into ngspice's command language, or out of the deck, is refused.
  const struct {
    const char* line;
    const char* problem;
  } refused[] = {
      {".control", "the netlist line '.control' is not given to ngspice"},
      {".CONTROL", "the netlist line '.CONTROL' is not given to ngspice"},
      {".endc", "the netlist line '.endc' is not given to ngspice"},
      {".include /etc/passwd",
       "the netlist line '.include /etc/passwd' holds '/', which is not given to ngspice"},
      {".lib x", "the netlist line '.lib x' is not given to ngspice"},
      {".end", "the netlist line '.end' is not given to ngspice"},
      {".op", "the netlist line '.op' is not given to ngspice"},
      {"+ shell rm", "the netlist line '+ shell rm' is not given to ngspice"},
      {"R1 a b {1k}", "the netlist line 'R1 a b {1k}' holds '{', which is not given to ngspice"},
      {"R1 a b 1k ; shell",
       "the netlist line 'R1 a b 1k ; shell' holds ';', which is not given to ngspice"},
      {"R1 a b `ls`", "the netlist line 'R1 a b `ls`' holds '`', which is not given to ngspice"},
      {"R1 a b 1k\tx",
       "the netlist line 'R1 a b 1k\tx' holds a control character, which is not given to ngspice"},
      {"R1 a b 1k\r",
       "the netlist line 'R1 a b 1k\r' holds a control character, which is not given to ngspice"},
  };
  for (const auto& r : refused) {
    const auto d = simulation::checked_deck(std::string("R1 a 0 1k\n") + r.line + "\n");
    EXPECT_EQ(d.problem, r.problem) << r.line;
    EXPECT_TRUE(d.lines.empty());
  }
}

// The lines the symbols of the second set are written as reach ngspice as they are: a source's
// parentheses, a coupling's inductors, a MOSFET's four nodes.
TEST(SimulationDeck, EveryKindOfPartReachesNgspice) {
  Page page;
  init_page(page);
  const struct {
    int record, col, row;
    const char* label;
    int dx, dy;
  } parts[] = {{17, 5, 1, "V1 DC 5 AC 1", 4, 4},  {19, 5, 12, "V2 SIN(0 1 1k)", 4, 4},
               {18, 28, 1, "I1 1m", 4, 4},        {22, 45, 3, "S1 closed", 4, -1},
               {23, 45, 8, "RV1 10k 30%", 4, -1}, {24, 28, 16, "M1 2N7000", 8, 0},
               {26, 50, 14, "T1 1:10", 5, 3},     {16, 65, 14, "", 0, 0},
               {21, 66, 1, "D1 1N4148", -11, 4}};
  char net = 'A';
  for (const auto& p : parts) {
    std::vector<std::string> nets;
    for (size_t i = 0; i < traxelon::pins(p.record).size(); ++i) nets.emplace_back(1, net++);
    testing::place_labelled(page, p.record, p.col, p.row, p.label, p.dx, p.dy, nets);
  }
  const std::string netlist = circuit::netlist(circuit::Circuit(page));
  const auto deck = simulation::checked_deck(netlist);
  EXPECT_EQ(deck.problem, "") << netlist;
  size_t lines = 3;  // the title, the .save of I1's current and .end
  for (size_t at = 0, end; at < netlist.size(); at = end + 1) {
    end = netlist.find('\n', at);
    lines += netlist[at] != '*';
  }
  EXPECT_EQ(deck.lines.size(), lines) << netlist;
  for (const char* line : {"V1 A B DC 5 AC 1", "V2 C D SIN(0 1 1k)", "KT1 LT1_P LT1_S 1",
                           "M1 L M N N 2N7000", "RS1 G H 1e-3", ".save all @i1[current]"})
    EXPECT_NE(std::find(deck.lines.begin(), deck.lines.end(), line), deck.lines.end())
        << line << "\n"
        << netlist;
}

TEST(SimulationDeck, AControlBlockInTheNetlistRunsNothing) {
  testing::ScratchDir scratch;
  const std::string mark = scratch.path() + "/ran";
  const auto s =
      simulation::simulate("V1 A 0 1\nR1 A 0 1k\n.control\nshell touch " + mark + "\n.endc\n", kOp);
  EXPECT_FALSE(s.plot);
  EXPECT_EQ(s.error, "the netlist line '.control' is not given to ngspice");
  EXPECT_FALSE(std::filesystem::exists(mark));
}

TEST(SimulationDeck, AnalysisCommandsAreNumbersOnly) {
  EXPECT_EQ(simulation::analysis_command(kOp), "op");
  EXPECT_EQ(simulation::analysis_command({AnalysisKind::kAc, 1, 100e3, 0, 20}),
            "ac dec 20 1 1e+05");
  EXPECT_EQ(simulation::analysis_command({AnalysisKind::kTransient, 0, 0.01, 1e-5, 0}),
            "tran 1e-05 0.01 0 1e-05");
  // As many digits as the number needs to come back the same.
  EXPECT_EQ(simulation::analysis_command({AnalysisKind::kTransient, 0, 1.0 / 3, 0.1 + 0.2, 0}),
            "tran 0.30000000000000004 0.3333333333333333 0 0.30000000000000004");
  EXPECT_EQ(simulation::analysis_command({AnalysisKind::kAc, 0.1, 1.5e6, 0, 7}),
            "ac dec 7 0.1 1500000");
}

TEST(SimulationNumbers, EngineeringNotation) {
  const struct {
    double value;
    int digits;
    const char* text;
    const char* prefix;
  } cases[] = {
      {8.25, 4, "8.250", ""},
      {12, 4, "12.00", ""},
      {-0.000375, 4, "-375.0", "u"},
      {0, 4, "0.000", ""},
      {0, 1, "0", ""},
      {999.96, 4, "1.000", "k"},
      {1e-15, 3, "1.00", "f"},
      {4.7e12, 2, "4.7", "T"},
      {375, 1, "400", ""},
      {1.5e-18, 4, "1.500e-18", ""},
      {123456, 6, "123.456", "k"},
      {-2e6, 3, "-2.00", "M"},
      {0.001, 4, "1.000", "m"},
      {1e-3 * (1 - 1e-12), 4, "1.000", "m"},
  };
  for (const auto& c : cases) {
    const auto e = simulation::engineering(c.value, c.digits);
    EXPECT_EQ(e.digits, c.text) << c.value;
    EXPECT_EQ(e.prefix, c.prefix) << c.value;
  }
  EXPECT_EQ(simulation::plain(-0.000375, 4), "-0.000375");
  EXPECT_EQ(simulation::plain(1e-12, 4), "1e-12");
  EXPECT_EQ(simulation::plain(-INFINITY, 4), "-inf");
  EXPECT_EQ(simulation::plain(0.1 + 0.2, 17), "0.30000000000000004");
}

TEST(SimulationNumbers, QuantitiesAsTyped) {
  const struct {
    const char* text;
    const char* unit;
    double value;  // 0: refused
  } cases[] = {
      {"10k", "Hz", 10e3}, {"1kHz", "Hz", 1e3},  {"1MHz", "Hz", 1e6},  {"2.2Meg", "Hz", 2.2e6},
      {"1m", "s", 1e-3},   {"10ms", "s", 10e-3}, {"4k7", "Hz", 4.7e3}, {"100u", "s", 100e-6},
      {"1e-3", "s", 1e-3}, {"0.5", "s", 0.5},    {"1.5hz", "Hz", 1.5}, {"", "Hz", 0},
      {"Hz", "Hz", 0},     {"10F", "Hz", 0},     {"1kohm", "s", 0},    {"abc", "s", 0},
      {"1e999", "s", 0},   {"1k2k", "Hz", 0},    {"-1", "s", 0},       {"1 k", "Hz", 0},
  };
  for (const auto& c : cases) {
    const auto q = simulation::parse_quantity(c.text, c.unit);
    if (c.value == 0) {
      EXPECT_FALSE(q) << c.text;
    } else {
      ASSERT_TRUE(q) << c.text;
      EXPECT_DOUBLE_EQ(*q, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace traxelon
