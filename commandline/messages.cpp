#include "commandline/messages.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "display/endings.h"
#include "display/printable.h"
#include "files/store.h"

namespace traxelon {

namespace {

void say(std::string_view prefix, std::string_view text) {
  const std::string line = std::string(prefix) + printable(text) + "\n";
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

bool write_standard_output(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string path_in(const std::string& dir, const char* name) {
  if (dir.empty() || dir == ".") return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace traxelon
