// The command line, GNU style: what the user asked for, or the one-line complaint about it.
//
//   traxelon [--keyboard] [DIRECTORY]
//   traxelon export [--format=FORMAT] [--theme=THEME] [--annotate] [--output=FILE]
//                   [DIRECTORY...]
//   traxelon import [--output-dir=DIRECTORY] FILE
//   traxelon netlist [--output=FILE] [--no-models] [DIRECTORY...]
//   traxelon check [--werror] [--format=FORMAT] [DIRECTORY...]
//   traxelon simulate [--ac=START:STOP[:POINTS]] [--tran=STEP:STOP] [--probe=NET[,NET...]]
//                     [--output=FILE] [--plot=FILE.svg] [--digits=N] [--time-limit=SECONDS]
//                     [DIRECTORY]
//   traxelon --help | --version
//
// A command word comes first; a directory of that name is given as ./export.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "export/formats.h"
#include "simulation/deck.h"

namespace traxelon {

enum class Action {
  kEdit,
  kHelp,
  kVersion,
  kExport,
  kImport,
  kNetlist,
  kCheck,
  kSimulate,
  kUsageError
};

struct Invocation {
  Action action = Action::kEdit;
  // kEdit: start with the keyboard pointer on (--keyboard).
  bool keyboard = false;
  // kEdit, kSimulate: where the pair is; kImport: where it goes.
  std::string directory = ".";
  // kExport, kNetlist, kCheck: where the pairs are, in the order given.
  std::vector<std::string> directories = {"."};
  // kExport.
  ExportFormat format = ExportFormat::kText;
  SvgTheme theme = SvgTheme::kPaper;
  bool annotate = false;  // the SVG shows the operating point's voltages
  // kExport, kNetlist, kSimulate: the file to write (given only with one directory); empty for
  // standard output.
  std::string output;
  // kNetlist: define the models and subcircuits the devices use.
  bool models = true;
  // kCheck: warnings count as errors; the findings as JSON rather than as lines.
  bool werror = false;
  bool json = false;
  // kSimulate: the analysis, the nets to report (all when none is named), the plot to draw
  // (none when empty), the significant digits of the values, how long the analysis may take.
  simulation::Analysis analysis;
  std::vector<std::string> probes;
  std::string plot;
  int digits = 4;
  std::chrono::milliseconds time_limit = simulation::kDefaultTimeLimit;
  // kImport: the drawing to read.
  std::string file;
  // kUsageError: what is wrong, one line without the program's name.
  std::string complaint;
};

Invocation parse_arguments(const std::vector<std::string>& args);

}  // namespace traxelon
