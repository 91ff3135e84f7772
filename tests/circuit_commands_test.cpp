// The netlist and check commands, run as the built program with no terminal: their options and
// usage errors, what they read and where they write, their messages and exit statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files_util.h"
#include "program.h"
#include "scratch_dir.h"

namespace traxelon {
namespace {

namespace fs = std::filesystem;
using testing::run_traxelon;

const std::string kHeader =
    "* traxelon.txt\n* SPICE netlist for ngspice, written by traxelon 1.0\n"
    "* .include it in a deck that adds the sources and the analysis\n";

// A pair with one symbol of `record` drawn as `symbol` at (1, 3), whose ends go to IN and OUT,
// and its label on the line above.
void write_part(const fs::path& dir, int record, const std::string& symbol,
                const std::string& label) {
  testing::write_bytes(dir / "traxelon.txt",
                       testing::text_file({{2, label}, {3, "IN" + symbol + "OUT"}}));
  std::string anchors(4000, '\0');
  for (int pos = 0; pos < 2000; ++pos) anchors[2 * pos] = static_cast<char>(255);
  for (int i = 0; i < 16; ++i) anchors[2 * (3 * (i + 1))] = static_cast<char>(i);
  anchors[2 * (3 * 80 + 1)] = static_cast<char>(record);  // its reference point at (1, 3)
  testing::write_bytes(dir / "traxelon.dat", anchors);
}

void write_resistor(const fs::path& dir, const std::string& label = "R1 10k") {
  write_part(dir, 0, "+---\\/\\/\\---+", label);
}

TEST(CircuitCommands, HelpTellsBoth) {
  const auto r = run_traxelon({"--help"});
  for (const char* form : {"traxelon netlist [-o FILE] [DIRECTORY]",
                           "traxelon check [--werror] [DIRECTORY]", "--werror"})
    EXPECT_NE(r.out.find(form), std::string::npos) << form;
  for (const char* command : {"netlist", "check"})
    EXPECT_EQ(run_traxelon({command, "--help"}).out, r.out) << command;
}

TEST(CircuitCommands, UsageErrorsComplainInOneLineAndEndWithTwo) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"netlist", "a", "b"}, "traxelon: unexpected argument 'b'"},
      {{"netlist", "--format=svg"}, "traxelon: unknown option '--format'"},
      {{"netlist", "--output="}, "traxelon: option '--output' needs a file name"},
      {{"netlist", "--werror"}, "traxelon: unknown option '--werror'"},
      {{"check", "a", "b"}, "traxelon: unexpected argument 'b'"},
      {{"check", "-o", "x"}, "traxelon: unknown option '-o'"},
      {{"check", "--werror=yes"}, "traxelon: option '--werror' takes no value"},
  };
  for (const auto& [args, complaint] : cases) {
    const auto r = run_traxelon(args);
    EXPECT_EQ(r.status, 2) << args[1];
    EXPECT_EQ(r.err, complaint + "\nTry 'traxelon --help'.\n");
    EXPECT_EQ(r.out, "");
  }
}

TEST(CircuitCommands, NetlistReadsThePairAndWritesWhereItIsTold) {
  testing::ScratchDir scratch;
  const fs::path dir = scratch.path();
  // No picture: an error naming the file.
  auto r = run_traxelon({"netlist", dir.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "traxelon: cannot read '" + (dir / "traxelon.txt").string() +
                       "': No such file or directory\n");
  EXPECT_EQ(r.out, "");

  write_resistor(dir);
  const std::string netlist = kHeader + "R1 IN OUT 10k\n";
  r = run_traxelon({"netlist", dir.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, netlist);
  EXPECT_EQ(r.err, "");
  // To a file, replaced safely; a directory named like the command is given with a slash.
  fs::create_directory(dir / "netlist");
  write_resistor(dir / "netlist");
  r = run_traxelon({"netlist", "-o", "out.cir", "./netlist"}, {.cwd = dir.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(testing::read_bytes(dir / "out.cir"), netlist);
  // Never over the pair it reads; a full disk is a failure.
  const std::string picture = testing::read_bytes(dir / "traxelon.txt");
  r = run_traxelon({"netlist", "--output=traxelon.txt"}, {.cwd = dir.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "traxelon: cannot write 'traxelon.txt': it is a file of the pair being read\n");
  EXPECT_EQ(testing::read_bytes(dir / "traxelon.txt"), picture);
  r = run_traxelon({"netlist", "-o", "/dev/full"}, {.cwd = dir.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "traxelon: cannot write '/dev/full': No space left on device\n");

  // Without the data file no symbol is registered, which is said.
  fs::remove(dir / "traxelon.dat");
  r = run_traxelon({"netlist"}, {.cwd = dir.string()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kHeader);
  EXPECT_EQ(r.err, "traxelon: warning: no 'traxelon.dat': no symbol is registered\n");
}

TEST(CircuitCommands, CheckEndsWithOneOnlyWhenItFindsAnError) {
  testing::ScratchDir scratch;
  const fs::path dir = scratch.path();
  write_resistor(dir);
  auto r = run_traxelon({"check", dir.string()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");

  // A diode without a model draws a warning: 0, or 1 with --werror.
  write_part(dir, 4, "+----|<-----+", "D1");
  r = run_traxelon({"check", dir.string()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "traxelon.txt:2:1: warning: D1 has no model, DDEFAULT is used\n");
  r = run_traxelon({"check", "--werror", dir.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "traxelon.txt:2:1: error: D1 has no model, DDEFAULT is used\n");

  // A resistor without its value is an error, and so is a lead end cut off its label.
  write_resistor(dir, "R1");
  std::string picture = testing::read_bytes(dir / "traxelon.txt");
  picture.replace(77 * 2 + 15, 3, "   ");
  testing::write_bytes(dir / "traxelon.txt", picture);
  r = run_traxelon({"check"}, {.cwd = dir.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "traxelon.txt:2:1: error: R1 has no value; it is left out\n"
            "traxelon.txt:3:15: error: R1 pin 2 touches no wire and no label\n");

  // Nothing to read is a failure, told on standard error.
  r = run_traxelon({"check", (dir / "missing").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "traxelon: cannot read '" + (dir / "missing/traxelon.txt").string() +
                       "': No such file or directory\n");
}

}  // namespace
}  // namespace traxelon
