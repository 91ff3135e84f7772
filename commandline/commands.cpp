#include "commandline/commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "circuit/check.h"
#include "circuit/circuit.h"
#include "circuit/netlist.h"
#include "commandline/command_io.h"
#include "commandline/messages.h"
#include "display/endings.h"
#include "display/printable.h"
#include "files/disk.h"
#include "files/output.h"
#include "files/schematic.h"
#include "files/store.h"
#include "import/drawing_import.h"
#include "simulation/annotation.h"
#include "simulation/circuit_simulation.h"
#include "wiring/sheet.h"

namespace traxelon {

namespace {

// 0 when `dir` is a directory, the errno otherwise.
int directory_problem(const std::string& dir) {
  const int fd = disk().open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  disk().close(fd);
  return 0;
}

// Whether writing `output` would replace a file of the pair in `dir`, or make the one it lacks:
// links followed, by identity or by place.
bool is_pair_file(const std::string& output, const std::string& dir) {
  const Target target = find_target(output);
  for (const char* name : {kTextName, kDataName})
    if (same_file(target, find_target(in_directory(dir, name)))) return true;
  return false;
}

// Runs `one` for each pair of inv.directories in turn, inv.directory naming it, going on after a
// failure (but not once standard output has failed): 1 when any failed, else 0.
int each_directory(const Invocation& inv, int (*one)(const Invocation&)) {
  Invocation each = inv;
  int status = 0;
  for (const std::string& dir : inv.directories) {
    each.directory = dir;
    status = std::max(status, one(each));
    if (output_failed()) break;
  }
  return status;
}

// What a finding's line begins with, before the name of the text file: the directory, when
// several are checked (as a compiler names the file of each message), shown without controls.
std::string finding_prefix(const Invocation& inv) {
  return inv.directories.size() > 1 ? without_controls(in_directory(inv.directory, "")) : "";
}

// What reading or writing the pair left to be said, one warning a line.
void tell(const std::vector<PairProblem>& warnings) {
  for (const PairProblem& w : warnings) warn(quoted(w.path) + ": " + reason_of(w));
}

}  // namespace

std::string reason(int error) {
  return error != 0 ? std::strerror(error) : "unknown error";
}

std::unique_ptr<Page> read_drawing(const std::string& dir, bool about_circuit) {
  auto page = std::make_unique<Page>();
  init_page(*page);
  const PairRead read = read_pair(*page, dir);
  tell(read.warnings);
  if (!read.text) {
    complain("cannot read " + quoted(in_directory(dir, kTextName)) + ": " +
             (read.text_reason.empty() ? reason(read.text_error) : read.text_reason));
    return nullptr;
  }
  const std::string data = in_directory(dir, kDataName);
  bool told = false;  // a data file passed over has been told of already
  for (const PairProblem& w : read.warnings) told = told || w.path == data;
  if (about_circuit && !read.data && !told)
    warn("no " + quoted(data) + ": no symbol is registered");
  return page;
}

bool told_check_errors(const circuit::Circuit& circuit, const std::string& prefix) {
  std::string report;
  bool errors = false;
  for (const circuit::Finding& f : circuit::check(circuit)) {
    report += prefix + circuit::format_finding(f, false);
    errors |= f.severity == circuit::Severity::kError;
  }
  tell(report.data(), report.size());
  return errors;
}

int write_result(const std::string& path, const std::string& dir, std::string_view bytes,
                 const char* doing) {
  if (path.empty()) return print(bytes);
  if (is_pair_file(path, dir)) {
    complain("cannot write " + quoted(path) + ": it is a file of the pair being " + doing);
    return 1;
  }
  if (const int error = write_output_file(path, bytes); error != 0) {
    complain("cannot write " + quoted(path) + ": " + reason(error));
    return 1;
  }
  return 0;
}

namespace {

// The voltages of the operating point of `page`, placed on the sheet for the SVG; false after
// saying why there are none: the check's findings and its error, or why ngspice could not
// simulate the circuit.
bool voltage_notes(const Page& page, const Invocation& inv, std::vector<SvgNote>& notes) {
  const circuit::Circuit circuit(page);
  if (told_check_errors(circuit, finding_prefix(inv))) {
    complain("cannot annotate " + quoted(inv.directory) + ": the check found errors");
    return false;
  }
  const simulation::CircuitSimulation op =
      simulation::simulate_circuit(circuit, simulation::Analysis{});
  if (!op.error.empty()) {
    complain("cannot annotate " + quoted(inv.directory) + ": " + op.error);
    return false;
  }
  const simulation::Notes placed = simulation::voltage_notes(circuit, op, wiring::kSheetColumns);
  for (const simulation::Note& n : placed.placed) notes.push_back({n.col, n.row, n.text});
  if (placed.unplaced > 0) warn(quoted(inv.directory) + ": " + placed.no_room());
  return true;
}

int export_one(const Invocation& inv) {
  const auto page = read_drawing(inv.directory, inv.annotate);
  if (!page) return 1;
  std::vector<SvgNote> notes;
  if (inv.annotate && !voltage_notes(*page, inv, notes)) return 1;
  return write_result(inv.output, inv.directory,
                      export_drawing(*page, inv.format, inv.theme, notes), "exported");
}

int netlist_one(const Invocation& inv) {
  const auto page = read_drawing(inv.directory, true);
  if (!page) return 1;
  return write_result(inv.output, inv.directory,
                      circuit::netlist(circuit::Circuit(*page), {.models = inv.models}), "read");
}

int check_one(const Invocation& inv) {
  const auto page = read_drawing(inv.directory, true);
  if (!page) return 1;
  const std::vector<circuit::Finding> found = circuit::check(circuit::Circuit(*page));
  std::string report;
  bool errors = false;
  for (const circuit::Finding& f : found) {
    if (!inv.json) report += finding_prefix(inv) + circuit::format_finding(f, inv.werror);
    errors |= f.severity == circuit::Severity::kError || inv.werror;
  }
  if (inv.json)
    report = circuit::findings_json(in_directory(inv.directory, kTextName), found, inv.werror);
  if (print(report) != 0) return 1;
  return errors ? 1 : 0;
}

}  // namespace

int run_export(const Invocation& inv) {
  return each_directory(inv, export_one);
}

int run_netlist(const Invocation& inv) {
  return each_directory(inv, netlist_one);
}

int run_check(const Invocation& inv) {
  return each_directory(inv, check_one);
}

int run_import(const Invocation& inv) {
  const int missing = directory_problem(inv.directory);
  if (missing != 0 && missing != ENOENT) {
    complain("cannot write into " + quoted(inv.directory) + ": " + reason(missing));
    return 1;
  }
  auto page = std::make_unique<Page>();
  const DrawingImport result = import_drawing(inv.file, *page);
  if (result.error) {
    complain("cannot import " + quoted(inv.file) + ": " + *result.error);
    return 1;
  }
  // The output directory is made when it is missing, one level of it as mkdir makes it, and
  // taken away again should nothing be written into it.
  if (missing != 0 && disk().mkdir(inv.directory.c_str(), 0777) != 0) {
    complain("cannot write into " + quoted(inv.directory) + ": " + reason(errno));
    return 1;
  }
  for (const std::string& warning : result.warnings) warn(quoted(inv.file) + ": " + warning);

  PairProblem problem;
  std::vector<PairProblem> warnings;
  const PairWrite saved = save_pair(*page, inv.directory, problem, warnings);
  tell(warnings);
  if (saved == PairWrite::kDone) return 0;
  if (missing != 0) disk().rmdir(inv.directory.c_str());
  const std::string what =
      saved == PairWrite::kLocked ? in_directory(inv.directory, kTextName) : problem.path;
  complain("cannot write " + quoted(what) + ": " + reason_of(problem) +
           "; the old pair is as it was");
  return 1;
}

}  // namespace traxelon
