#include "commandline/commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "commandline/messages.h"
#include "files/disk.h"
#include "files/output.h"
#include "files/schematic.h"
#include "import/drawing_import.h"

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

// Whether writing `output` would replace a file of the pair in `dir`, links followed.
bool is_pair_file(const std::string& output, const std::string& dir) {
  const std::string target = disk().resolve(output.c_str());
  if (target.empty()) return false;
  for (const char* name : {kTextName, kDataName})
    if (disk().resolve(path_in(dir, name).c_str()) == target) return true;
  return false;
}

}  // namespace

int run_export(const Invocation& inv) {
  auto page = std::make_unique<Page>();
  init_page(*page);
  const PairRead read = read_pair(*page, inv.directory);
  if (!read.text) {
    complain("cannot read " + quoted(path_in(inv.directory, kTextName)) + ": " +
             reason(read.text_error));
    return 1;
  }
  const std::string bytes = export_drawing(*page, inv.format, inv.theme);
  if (inv.output.empty()) {
    if (write_standard_output(bytes)) return 0;
    complain("cannot write standard output: " + reason(errno));
    return 1;
  }
  if (is_pair_file(inv.output, inv.directory)) {
    complain("cannot write " + quoted(inv.output) + ": it is a file of the pair being exported");
    return 1;
  }
  if (const int error = write_output_file(inv.output, bytes); error != 0) {
    complain("cannot write " + quoted(inv.output) + ": " + reason(error));
    return 1;
  }
  return 0;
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
