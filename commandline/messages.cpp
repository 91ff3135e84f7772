#include "commandline/messages.h"

#include <unistd.h>
#include <utf8proc.h>

#include <cerrno>

#include "display/endings.h"

namespace traxelon {

namespace {

// `text` with every control character (C0, DEL, C1) and every byte that is not UTF-8 as '?'.
std::string printable(std::string_view text) {
  std::string out;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  for (size_t i = 0; i < text.size();) {
    utf8proc_int32_t ch = -1;
    const auto n = utf8proc_iterate(bytes + i, static_cast<utf8proc_ssize_t>(text.size() - i), &ch);
    if (n <= 0 || utf8proc_category(ch) == UTF8PROC_CATEGORY_CC) {
      out += '?';
      i += n <= 0 ? 1 : static_cast<size_t>(n);
      continue;
    }
    out.append(text.substr(i, static_cast<size_t>(n)));
    i += static_cast<size_t>(n);
  }
  return out;
}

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
