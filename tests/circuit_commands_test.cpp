// The netlist and check commands, run as the built program with no terminal: their options and
// usage errors, what they read and where they write, their messages and exit statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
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
    "* .include it in a deck that adds the analysis and any source the drawing lacks\n"
    "* a net no label names is named after its first pin (R1_2: pin 2 of R1), a name that\n"
    "* stays while that pin is on the net\n";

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
  for (const char* form : {"traxelon netlist [-o FILE] [--no-models] [DIRECTORY...]",
                           "traxelon check [--werror] [-f FORMAT] [DIRECTORY...]", "--werror",
                           "--no-models", "--format=FORMAT"})
    EXPECT_NE(r.out.find(form), std::string::npos) << form;
  for (const char* command : {"netlist", "check"})
    EXPECT_EQ(run_traxelon({command, "--help"}).out, r.out) << command;
}

TEST(CircuitCommands, UsageErrorsComplainInOneLineAndEndWithTwo) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"netlist", "-o", "x", "a", "b"},
       "traxelon: option '--output' applies to one DIRECTORY only"},
      {{"netlist", "--format=svg"}, "traxelon: unknown option '--format'"},
      {{"netlist", "--output="}, "traxelon: option '--output' needs a file name"},
      {{"netlist", "--werror"}, "traxelon: unknown option '--werror'"},
      {{"check", "-o", "x"}, "traxelon: unknown option '-o'"},
      {{"check", "--werror=yes"}, "traxelon: option '--werror' takes no value"},
      {{"check", "--format=xml"}, "traxelon: unknown format 'xml' (choose text or json)"},
      {{"check", "--format"}, "traxelon: option '--format' needs a value"},
      {{"netlist", "--no-models=yes"}, "traxelon: option '--no-models' takes no value"},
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
  const std::string netlist = kHeader + "R1 IN OUT 10k\n* net IN: R1 1\n* net OUT: R1 2\n";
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

TEST(CircuitCommands, CheckWritesJsonForTools) {
  testing::ScratchDir scratch;
  const fs::path dir = scratch.path();
  // Quotes, a backslash and the micro sign in the text a message quotes.
  write_resistor(dir, "R1 10k \"\\\xE6\"");
  auto r = run_traxelon({"check", "--format=json", dir.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  for (char c : r.out) EXPECT_TRUE(c == '\n' || (c >= 32 && c < 127)) << int(c);
  const auto report = nlohmann::json::parse(r.out);
  EXPECT_EQ(report["file"], (dir / "traxelon.txt").string());
  ASSERT_EQ(report["findings"].size(), 1u);
  const auto& finding = report["findings"][0];
  EXPECT_EQ(finding["row"], 2);
  EXPECT_EQ(finding["column"], 1);
  EXPECT_EQ(finding["severity"], "error");
  EXPECT_EQ(finding["code"], "not-a-unit");
  EXPECT_EQ(finding["message"],
            "\"\\\u00b5\" after the value of R1 is no unit of a resistor; it is left out");

  // A pair with only a warning; with --werror it counts as an error, as in the lines.
  write_part(dir, 4, "+----|<-----+", "D1");
  r = run_traxelon({"check", "-f", "json", dir.string()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(nlohmann::json::parse(r.out)["findings"][0]["severity"], "warning");
  r = run_traxelon({"check", "--werror", "--format=json"}, {.cwd = dir.string()});
  EXPECT_EQ(r.status, 1);
  const auto strict = nlohmann::json::parse(r.out);
  EXPECT_EQ(strict["file"], "traxelon.txt");
  EXPECT_EQ(strict["findings"][0]["severity"], "error");
  EXPECT_EQ(strict["findings"][0]["code"], "missing-model");

  // Nothing to find: an empty list.
  write_part(dir, 4, "+----|<-----+", "D1 1N4148");
  r = run_traxelon({"check", "--format=json", dir.string()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(nlohmann::json::parse(r.out)["findings"], nlohmann::json::array());
}

// Several directories in one call: each read in turn, the output of each after the one before,
// the findings naming their directories; one that cannot be read is told, and the rest are read.
TEST(CircuitCommands, SeveralDirectoriesAreReadInTurn) {
  testing::ScratchDir scratch;
  const fs::path dir = scratch.path();
  const std::string odd = "odd\x1b[2J";  // a name that would clear the screen
  for (const std::string& name : {std::string("good"), std::string("bad"), odd})
    fs::create_directory(dir / name);
  write_resistor(dir / "good");
  write_resistor(dir / "bad", "R1");  // no value: an error
  write_resistor(dir / odd, "R1");
  const testing::ProgramOptions here{.cwd = dir.string()};

  auto r = run_traxelon({"check", "good", "missing", "bad", odd}, here);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "bad/traxelon.txt:2:1: error: R1 has no value; it is left out\n"
            "odd?[2J/traxelon.txt:2:1: error: R1 has no value; it is left out\n");
  EXPECT_EQ(r.err, "traxelon: cannot read 'missing/traxelon.txt': No such file or directory\n");
  // All well: 0, and one directory alone is told as it always was.
  r = run_traxelon({"check", "good", "./good/"}, here);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(run_traxelon({"check", "bad"}, here).out,
            "traxelon.txt:2:1: error: R1 has no value; it is left out\n");

  // JSON: one object a line, a directory after the other.
  r = run_traxelon({"check", "--format=json", "good", "bad"}, here);
  EXPECT_EQ(r.status, 1);
  const size_t first_end = r.out.find('\n');
  ASSERT_NE(first_end, std::string::npos);
  const auto first = nlohmann::json::parse(r.out.substr(0, first_end));
  const auto second = nlohmann::json::parse(r.out.substr(first_end + 1));
  EXPECT_EQ(first["file"], "good/traxelon.txt");
  EXPECT_EQ(first["findings"], nlohmann::json::array());
  EXPECT_EQ(second["file"], "bad/traxelon.txt");
  EXPECT_EQ(second["findings"][0]["code"], "missing-value");

  // The netlists one after the other, as each alone.
  const std::string good = run_traxelon({"netlist", "good"}, here).out;
  ASSERT_FALSE(good.empty());
  r = run_traxelon({"netlist", "good", "missing", "good"}, here);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, good + good);
  EXPECT_EQ(r.err, "traxelon: cannot read 'missing/traxelon.txt': No such file or directory\n");

  // Once standard output fails, nothing more is tried or said.
  r = testing::run_program(
      {"sh", "-c", "exec \"$0\" check bad bad bad >/dev/full", TRAXELON_BINARY}, here);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "traxelon: cannot write standard output: No space left on device\n");
}

TEST(CircuitCommands, NetlistBringsTheModelsItUsesUnlessToldNot) {
  testing::ScratchDir scratch;
  const fs::path dir = scratch.path();
  write_part(dir, 4, "+----|<-----+", "D1 1n4148");
  auto r = run_traxelon({"netlist", dir.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("D1 OUT IN 1n4148\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n.model 1n4148 D(IS=5.0e-09 "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("2N3904"), std::string::npos);  // only the models the drawing uses
  r = run_traxelon({"netlist", "--no-models", dir.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kHeader + "D1 OUT IN 1n4148\n* net IN: D1 cathode\n* net OUT: D1 anode\n");
}

}  // namespace
}  // namespace traxelon
