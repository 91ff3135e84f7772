// The command line, GNU style: what the user asked for, or the one-line complaint about it.
//
//   traxelon [DIRECTORY]
//   traxelon export [--format=FORMAT] [--theme=THEME] [--output=FILE] [DIRECTORY]
//   traxelon import [--output-dir=DIRECTORY] FILE
//   traxelon netlist [--output=FILE] [--no-models] [DIRECTORY]
//   traxelon check [--werror] [--format=FORMAT] [DIRECTORY]
//   traxelon --help | --version
//
// A command word comes first; a directory of that name is given as ./export.
#pragma once

#include <string>
#include <vector>

#include "export/formats.h"

namespace traxelon {

enum class Action { kEdit, kHelp, kVersion, kExport, kImport, kNetlist, kCheck, kUsageError };

struct Invocation {
  Action action = Action::kEdit;
  // kEdit, kExport, kNetlist, kCheck: where the pair is; kImport: where it goes.
  std::string directory = ".";
  // kExport.
  ExportFormat format = ExportFormat::kText;
  SvgTheme theme = SvgTheme::kPaper;
  // kExport, kNetlist: the file to write; empty for standard output.
  std::string output;
  // kNetlist: define the models and subcircuits the devices use.
  bool models = true;
  // kCheck: warnings count as errors; the findings as JSON rather than as lines.
  bool werror = false;
  bool json = false;
  // kImport: the drawing to read.
  std::string file;
  // kUsageError: what is wrong, one line without the program's name.
  std::string complaint;
};

Invocation parse_arguments(const std::vector<std::string>& args);

}  // namespace traxelon
