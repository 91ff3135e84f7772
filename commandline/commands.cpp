#include "commandline/commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "circuit/check.h"
#include "circuit/circuit.h"
#include "circuit/netlist.h"
#include "commandline/messages.h"
#include "files/disk.h"
#include "files/output.h"
#include "files/schematic.h"
#include "files/store.h"
#include "import/drawing_import.h"
#include "page/menu_sets.h"
#include "wiring/components.h"

namespace traxelon {

namespace {

std::string reason(int error) {
  return error != 0 ? std::strerror(error) : "unknown error";
}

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

// The pair in `dir`, read as Load reads it; null, after saying why, when the picture cannot be
// read. Without the data file no symbol is registered, which the commands about the circuit
// say.
std::unique_ptr<Page> read_drawing(const std::string& dir, bool about_circuit) {
  auto page = std::make_unique<Page>();
  init_page(*page);
  const PairRead read = read_pair(*page, dir);
  if (!read.text) {
    complain("cannot read " + quoted(in_directory(dir, kTextName)) + ": " +
             reason(read.text_error));
    return nullptr;
  }
  if (about_circuit && !read.data)
    warn("no " + quoted(in_directory(dir, kDataName)) + ": no symbol is registered");
  return page;
}

// Writes what a command made of the pair to standard output or inv.output, never over the pair
// (`doing` tells what the command does with it).
int write_result(const Invocation& inv, const std::string& bytes, const char* doing) {
  if (inv.output.empty()) return print(bytes);
  if (is_pair_file(inv.output, inv.directory)) {
    complain("cannot write " + quoted(inv.output) + ": it is a file of the pair being " + doing);
    return 1;
  }
  if (const int error = write_output_file(inv.output, bytes); error != 0) {
    complain("cannot write " + quoted(inv.output) + ": " + reason(error));
    return 1;
  }
  return 0;
}

// The circuit does not read the symbols of the menu bar's second set yet: rather than write them
// as something they are not, netlist and check refuse a drawing that holds one, each told as an
// error at its reference point.
std::vector<circuit::Finding> unread_symbols(const Page& page) {
  std::vector<circuit::Finding> found;
  for (const wiring::Placement& p : wiring::components_of(page))
    if (const MenuSymbol* symbol = second_set_symbol(p.record))
      found.push_back(
          {p.col, p.row, circuit::Severity::kError,
           std::string(symbol->name) + ": netlist and check do not read this symbol yet"});
  return found;
}

}  // namespace

int run_export(const Invocation& inv) {
  const auto page = read_drawing(inv.directory, false);
  if (!page) return 1;
  return write_result(inv, export_drawing(*page, inv.format, inv.theme), "exported");
}

int run_netlist(const Invocation& inv) {
  const auto page = read_drawing(inv.directory, true);
  if (!page) return 1;
  if (const auto unread = unread_symbols(*page); !unread.empty()) {
    for (const circuit::Finding& f : unread) {
      std::string line = circuit::format_finding(f, false);
      line.pop_back();  // its line end
      complain(line);
    }
    return 1;
  }
  return write_result(inv, circuit::netlist(circuit::Circuit(*page)), "read");
}

int run_check(const Invocation& inv) {
  const auto page = read_drawing(inv.directory, true);
  if (!page) return 1;
  std::string report;
  bool errors = false;
  auto findings = unread_symbols(*page);
  if (findings.empty()) findings = circuit::check(circuit::Circuit(*page));
  for (const circuit::Finding& f : findings) {
    report += circuit::format_finding(f, inv.werror);
    errors |= f.severity == circuit::Severity::kError || inv.werror;
  }
  if (print(report) != 0) return 1;
  return errors ? 1 : 0;
}

int run_import(const Invocation& inv) {
  if (const int error = directory_problem(inv.directory); error != 0) {
    complain("cannot write into " + quoted(inv.directory) + ": " + reason(error));
    return 1;
  }
  auto page = std::make_unique<Page>();
  const DrawingImport result = import_drawing(inv.file, *page);
  if (result.error) {
    complain("cannot import " + quoted(inv.file) + ": " + *result.error);
    return 1;
  }
  for (const std::string& warning : result.warnings) warn(quoted(inv.file) + ": " + warning);

  PairProblem problem;
  if (save_pair(*page, inv.directory, problem) == PairWrite::kDone) return 0;
  const std::string why = problem.error != 0 ? reason(problem.error) : problem.reason;
  complain("cannot write " + quoted(problem.path) + ": " + why + "; the old pair is as it was");
  return 1;
}

}  // namespace traxelon
