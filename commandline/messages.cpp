/*
 * Complaints and warnings share one line builder that writes to standard error, while print sends
 * its bytes unchanged to standard output and records the first failure in a flag that later calls
 * consult.
 */
#include "commandline/messages.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "display/endings.h"
#include "display/printable.h"
#include "files/store.h"

namespace traxelon {

namespace {

bool failed = false;  // a write to standard output has failed

void say(std::string_view prefix, std::string_view text) {
  // Only the text is cleaned; the newline is joined on afterwards and stays a line end.
  const std::string line = std::string(prefix) + without_controls(text) + "\n";
  tell(line.data(), line.size());
}

}  // namespace

std::string quoted(std::string_view name) {
  return "'" + std::string(name) + "'";
}

void complain(std::string_view text) {
  say("traxelon: ", text);
}

void warn(std::string_view text) {
  say("traxelon: warning: ", text);
}

int print(std::string_view bytes) {
  if (failed) return 1;
  if (write_all(STDOUT_FILENO, bytes)) return 0;
  failed = true;
  complain(std::string("cannot write standard output: ") + std::strerror(errno));
  return 1;
}

bool output_failed() {
  return failed;
}

}  // namespace traxelon
