// The simulate command, run as the built program with no terminal, on small drawings of its
// own: its options and usage errors, the check before it, the table, the CSV and the plot it
// writes, the failures it tells in one line each, and that no label and no file beside the
// drawing can make ngspice run a command.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/schematic.h"
#include "files_util.h"
#include "part_rows.h"
#include "program.h"
#include "scratch_dir.h"

namespace traxelon {
namespace {

namespace fs = std::filesystem;
using testing::run_program;
using testing::run_traxelon;

using testing::drawing_of;
using testing::Part;
using testing::with_source;
constexpr int kResistor = testing::kRowResistor, kCapacitor = testing::kRowCapacitor,
              kDiode = testing::kRowDiode, kInductor = testing::kRowInductor;

// Two resistors from A to the ground: every net at 0 V, since nothing drives them yet.
const std::vector<Part> kResistors = {{kResistor, "R1 1k", "A", "GND"},
                                      {kResistor, "R2 2k", "A", "GND"}};

class SimulateCommand : public ::testing::Test {
 protected:
  std::string draw(const Page& page) {
    EXPECT_EQ(save_pair(page, dir_.path()), PairWrite::kDone);
    return dir_.path();
  }
  std::string path(const char* name) const { return dir_.path() + "/" + name; }
  testing::ScratchDir dir_;
};

TEST_F(SimulateCommand, OperatingPointIsATableOfTheNets) {
  const std::string dir = draw(drawing_of(kResistors));
  auto r = run_traxelon({"simulate", dir});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "V(A)  0.000 V\n");
  EXPECT_EQ(r.err, "");
  r = run_traxelon({"simulate", "--digits=6", "--probe=a", dir});
  EXPECT_EQ(r.out, "V(A)  0.00000 V\n");
  // To a file, replaced safely, never over the pair.
  r = run_traxelon({"simulate", "-o", path("op.txt"), dir});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(testing::read_bytes(path("op.txt")), "V(A)  0.000 V\n");
  r = run_traxelon({"simulate", "--output=traxelon.dat"}, {.cwd = dir});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "traxelon: cannot write 'traxelon.dat': it is a file of the pair being simulated\n");
}

// Each source's current has its row after the nets: a voltage source's as ngspice gives it
// (into its + end), a current source's the current it drives.
TEST_F(SimulateCommand, EachSourcesCurrentFollowsTheNets) {
  const Page page = with_source(drawing_of({{kResistor, "R1 1k", "A", "GND"}}), "V1 5", "A", "GND");
  auto r = run_traxelon({"simulate", draw(page)});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "V(A)    5.000 V\nI(V1)  -5.000 mA\n");

  Page driven = drawing_of({{kResistor, "R1 1k", "A", "GND"}});
  testing::place_labelled(driven, testing::kRowDcCurrentSource, 60, 2, "I1 1m", 4, 4,
                          {"GND", "A"});  // its arrow's tail, then its head
  r = run_traxelon({"simulate", draw(driven)});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "V(A)   1.000 V\nI(I1)  1.000 mA\n");
}

TEST_F(SimulateCommand, AcAndTransientWriteTheProbedNetsAsCsvAndAPlot) {
  const std::string dir = draw(drawing_of(kResistors));
  // Undriven, A has no gain to speak of: minus infinity decibels.
  auto r = run_traxelon({"simulate", "--ac=1:100Hz:1", "--probe=A", dir});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "frequency/Hz,V(A)/dB,V(A)/deg\n1,-inf,0\n10,-inf,0\n100,-inf,0\n");

  r = run_traxelon(
      {"simulate", "--tran=1m:4m", "--plot=" + path("tran.svg"), "-o", path("tran.csv"), dir});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const std::string csv = testing::read_bytes(path("tran.csv"));
  EXPECT_EQ(csv.substr(0, csv.find('\n') + 1), "time/s,V(A)/V\n");
  EXPECT_NE(csv.find("\n0,0\n"), std::string::npos);
  EXPECT_NE(csv.find("\n0.004,0\n"), std::string::npos);
  const std::string svg = testing::read_bytes(path("tran.svg"));
  EXPECT_NE(svg.find(">V(A)<"), std::string::npos);
  EXPECT_NE(svg.find(">Time (s)<"), std::string::npos);
  EXPECT_EQ(run_program({"/usr/bin/xmllint", "--noout", path("tran.svg")}).status, 0);
  EXPECT_EQ(run_program({"/usr/bin/rsvg-convert", "-o", path("tran.png"), path("tran.svg")}).status,
            0);

  // The plot never goes over the pair, nor over the CSV.
  r = run_traxelon({"simulate", "--ac=1:10", "--plot=traxelon.txt"}, {.cwd = dir});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "traxelon: cannot write 'traxelon.txt': it is a file of the pair being simulated\n");
  r = run_traxelon({"simulate", "--ac=1:10", "--plot=x.svg", "-o", "./x.svg"}, {.cwd = dir});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "traxelon: cannot write 'x.svg': --output names it too\n");
  EXPECT_FALSE(fs::exists(path("x.svg")));
}

TEST_F(SimulateCommand, EachFailureIsOneClearLineAndStatusOne) {
  const struct {
    const char* name;
    Page page;
    std::vector<std::string> options;
    std::vector<std::string> env;
    std::string err;
  } cases[] = {
      {"check error",
       drawing_of(kResistors, {"   ---"}),
       {},
       {},
       "traxelon.txt:7:4: error: wire end touches nothing\n"
       "traxelon.txt:7:6: error: wire end touches nothing\n"
       "traxelon: cannot simulate: the check found errors\n"},
      {"no ground",
       drawing_of({{kResistor, "R1 1k", "A", "B"}, {kResistor, "R2 1k", "A", "B"}}),
       {},
       {},
       "traxelon: cannot simulate: the circuit has no ground: draw the ground symbol (G of the "
       "second set, Tab) or label a net GND, VSS or 0\n"},
      {"floating node",
       drawing_of({{kResistor, "R1 1k", "A", "B"},
                   {kResistor, "R2 1k", "A", "B"},
                   {kCapacitor, "C1 1u", "B", "GND"}}),
       {},
       {},
       "traxelon: cannot simulate: net A has no DC path to the ground (ngspice: singular matrix "
       "at node a)\n"},
      {"loop of a source and an inductor",
       with_source(drawing_of({{kInductor, "L1 10m", "A", "GND"}}), "V1 5", "A", "GND"),
       {},
       {},
       "traxelon: cannot simulate: L1 is in a loop of voltage sources and inductors, which have "
       "no resistance at DC: put a resistor in the loop (ngspice: singular matrix at node "
       "l1#branch)\n"},
      {"ngspice rejects",
       drawing_of({{kDiode, "D1 XYZ99", "A", "GND"}, {kResistor, "R1 1k", "A", "GND"}}),
       {},
       {},
       "traxelon: cannot simulate: ngspice: could not find a valid modelname: d1 0 a xyz99\n"},
      {"library missing",
       drawing_of(kResistors),
       {},
       {"TRAXELON_NGSPICE_LIBRARY=/nonexistent/libngspice.so.0"},
       "traxelon: cannot simulate: ngspice's library /nonexistent/libngspice.so.0 cannot be "
       "loaded (/nonexistent/libngspice.so.0: cannot open shared object file: No such file or "
       "directory); it comes with the package libngspice0\n"},
      {"time limit",
       drawing_of(kResistors),
       {"--tran=1n:1m", "--time-limit=0.1"},
       {},
       "traxelon: cannot simulate: the analysis did not finish within 0.1 s and was stopped\n"},
      {"no such net",
       drawing_of(kResistors),
       {"--probe=A,OUT"},
       {},
       "traxelon: cannot simulate: the drawing has no net named 'OUT'\n"},
      {"the ground probed",
       drawing_of(kResistors),
       {"--probe=gnd"},
       {},
       "traxelon: cannot simulate: 'gnd' is the ground, at 0 V by definition\n"},
  };
  for (const auto& c : cases) {
    testing::ScratchDir scratch;
    ASSERT_EQ(save_pair(c.page, scratch.path()), PairWrite::kDone);
    std::vector<std::string> args = {"simulate"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(scratch.path());
    const auto r = run_traxelon(args, {.env = c.env});
    EXPECT_FALSE(r.timed_out) << c.name;
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
  }
  // Without the library the commands that need no simulator go on as ever.
  const auto netlist =
      run_traxelon({"netlist", draw(drawing_of(kResistors))},
                   {.env = {"TRAXELON_NGSPICE_LIBRARY=/nonexistent/libngspice.so.0"}});
  EXPECT_EQ(netlist.status, 0);
  EXPECT_NE(netlist.out.find("R1 A 0 1k\n"), std::string::npos);
}

// ngspice may warn of a singular matrix and then fail with a reason of its own ("Transient op
// failed, timestep too small") after trying to step round it: the singular node is the cause,
// and it is told. The second set's gallery has its transformer's primary straight across a
// source (with "check nodes A and B", two nodes, in ngspice's warning).
TEST_F(SimulateCommand, AFailureAfterASingularMatrixIsToldByItsCause) {
  const auto r = run_traxelon({"simulate", testing::source_path("examples/second-set").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(
      r.err.find("traxelon: cannot simulate: T1's primary is in a loop of voltage sources and "
                 "inductors, which have no resistance at DC: put a resistor in the loop "
                 "(ngspice: singular matrix at node lt1_p#branch)\n"),
      std::string::npos)
      << r.err;
}

TEST_F(SimulateCommand, NoLabelAndNoFileBesideTheDrawingRunsACommand) {
  // Labels that spell ngspice's control language, and a .spiceinit where ngspice would look
  // for one: the circuit is simulated, and none of them runs.
  const std::string mark = path("ran");
  const std::vector<Part> parts = {{kResistor, "R1 1k", "A", "GND"},
                                   {kResistor, "R2 2k", "A", "GND"}};
  const std::string dir = draw(drawing_of(
      parts, {".control", "shell touch " + mark, "echo ran `touch " + mark + "`", ".endc"}));
  testing::write_bytes(path(".spiceinit"), "shell touch " + mark + "\n");
  const auto r = run_traxelon({"simulate", "--ac=1:10:1"}, {.cwd = dir});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "frequency/Hz,V(A)/dB,V(A)/deg\n1,-inf,0\n10,-inf,0\n");
  EXPECT_FALSE(fs::exists(mark));
  EXPECT_FALSE(fs::exists(dir + "/ran"));

  // A value that tries to end its line is an error of the check: nothing is simulated.
  const std::string hostile = draw(drawing_of(
      {{kResistor, "R1 1k;shell touch ran", "A", "GND"}, {kResistor, "R2 2k", "A", "GND"}}, {}));
  const auto refused = run_traxelon({"simulate", "--ac=1:10:1"}, {.cwd = hostile});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("error: ;shell touch ran after the value of R1 is no unit of a "
                             "resistor; it is left out"),
            std::string::npos)
      << refused.err;
  EXPECT_FALSE(fs::exists(hostile + "/ran"));
}

TEST_F(SimulateCommand, UsageErrorsComplainInOneLineAndEndWithTwo) {
  const std::string ac =
      "traxelon: option '--ac' needs START:STOP[:POINTS], frequencies with 0 < START < STOP and "
      "1 to 1000 points a decade (--ac=1:100k:20)";
  const std::string tran =
      "traxelon: option '--tran' needs STEP:STOP, times with 0 < STEP < STOP and at most "
      "1000000 steps (--tran=10u:10m)";
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--ac=100:1"}, ac},
      {{"--ac=1"}, ac},
      {{"--ac=0:10"}, ac},
      {{"--ac=1:10:0"}, ac},
      {{"--ac=1:10:1001"}, ac},
      {{"--ac=1:10:2:3"}, ac},
      {{"--ac=1F:10"}, ac},
      {{"--tran=1m"}, tran},
      {{"--tran=1:1n"}, tran},
      {{"--tran=1n:10"}, tran},
      {{"--tran=1ms:x"}, tran},
      {{"--ac=1:10", "--tran=1m:10m"}, "traxelon: options '--ac' and '--tran' go one at a time"},
      {{"--plot=x.svg"}, "traxelon: option '--plot' needs --ac or --tran"},
      {{"--ac=1:10", "--plot="}, "traxelon: option '--plot' needs a file name"},
      {{"--digits=0"}, "traxelon: option '--digits' needs a number from 1 to 17"},
      {{"--digits=18"}, "traxelon: option '--digits' needs a number from 1 to 17"},
      {{"--digits=4x"}, "traxelon: option '--digits' needs a number from 1 to 17"},
      {{"--time-limit=0"}, "traxelon: option '--time-limit' needs a number of seconds, above 0"},
      {{"--time-limit=-1"}, "traxelon: option '--time-limit' needs a number of seconds, above 0"},
      {{"--probe=A,,B"}, "traxelon: option '--probe' needs the names of nets, apart by commas"},
      {{"--ac"}, "traxelon: option '--ac' needs a value"},
      {{"--bogus"}, "traxelon: unknown option '--bogus'"},
      {{"-a"}, "traxelon: unknown option '-a'"},
      {{"a", "b"}, "traxelon: unexpected argument 'b'"},
  };
  for (const auto& [options, complaint] : cases) {
    std::vector<std::string> args = {"simulate"};
    args.insert(args.end(), options.begin(), options.end());
    const auto r = run_traxelon(args);
    EXPECT_EQ(r.status, 2) << options[0];
    if (r.status != 2) continue;
    EXPECT_EQ(r.err, complaint + "\nTry 'traxelon --help'.\n") << options[0];
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(SimulateCommand, HelpTellsIt) {
  const auto r = run_traxelon({"--help"});
  for (const char* text :
       {"traxelon simulate [--ac=START:STOP[:POINTS]] [--tran=STEP:STOP]", "--probe=NET[,NET...]",
        "--plot=FILE.svg", "--digits=N", "--time-limit=SECONDS"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text;
  EXPECT_EQ(run_traxelon({"simulate", "--help"}).out, r.out);
  EXPECT_EQ(run_traxelon({"simulate", "--tran=1m:2m", "-h"}).out, r.out);
}

}  // namespace
}  // namespace traxelon
