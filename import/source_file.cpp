/*
 * Reads a file in blocks and splits it into lines byte by byte. Once 24 lines are stored, the same
 * loop only looks ahead, counting later lines that hold text until a small allowance runs out. The
 * totals after the loop tell how much was left over.
 */
#include "import/source_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "files/disk.h"

namespace traxelon {

namespace {

// After the 24th line, at most this much more is looked through to tell what was cut.
constexpr size_t kLookAhead = 4096;

bool is_blank_byte(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\f' || ch == '\v';
}

}  // namespace

std::optional<std::string> read_source(const std::string& path, SourceLines& out) {
  Disk& d = disk();
  // O_NONBLOCK keeps the open from waiting for a writer on a FIFO; the type is then checked on the
  // descriptor itself.
  const int fd = d.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::string(std::strerror(errno));
  struct stat st {};
  std::optional<std::string> error;
  if (d.fstat(fd, &st) != 0)
    error = std::strerror(errno);
  else if (S_ISDIR(st.st_mode))
    error = std::strerror(EISDIR);
  else if (!S_ISREG(st.st_mode))
    error = "not a regular file";
  if (error) {
    d.close(fd);
    return error;
  }

  // Cleared only now, so a failure above leaves the caller's value untouched.
  out = SourceLines{};
  std::string line;
  bool line_has_text = false;  // after the 24th line: the current one holds more than blanks
  size_t consumed = 0, looked_ahead = 0;
  size_t used = 0;  // bytes up to the end of the 24th line
  bool done = false;
  char buffer[16384];
  while (!done) {
    const ssize_t n = d.read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      break;
    }
    if (n == 0) break;
    for (ssize_t i = 0; i < n && !done; ++i) {
      const char ch = buffer[i];
      ++consumed;
      if (ch == 26) {  // Ctrl+Z: the end of the text
        done = true;
        break;
      }
      if (out.lines.size() < kImportLines) {
        if (ch == '\n') {
          out.lines.push_back(std::move(line));
          line.clear();
          used = consumed;
        } else if (ch != '\r') {
          line += ch;
        }
        // Checked after the byte is handled, so a 24th line ending exactly at the limit does not
        // count as stopped.
        if (consumed >= kImportReadLimit && out.lines.size() < kImportLines) {
          out.stopped_at_limit = true;
          done = true;
        }
        continue;
      }
      if (++looked_ahead > kLookAhead) {
        out.rest_unread = true;
        done = true;
        break;
      }
      if (ch == '\n') {
        out.later_lines += line_has_text;
        line_has_text = false;
      } else if (!is_blank_byte(ch)) {
        line_has_text = true;
      }
    }
  }
  d.close(fd);
  if (error) return error;
  // A last line without a line end is kept, but an empty one adds nothing.
  if (out.lines.size() < kImportLines && !line.empty()) out.lines.push_back(std::move(line));
  if (out.lines.size() == kImportLines && !out.rest_unread) out.later_lines += line_has_text;
  if (out.stopped_at_limit) {
    out.rest_unread = true;
    used = consumed;
  }
  // The comparison keeps the unsigned subtraction from wrapping. With 10000 bytes and a 24th line
  // ending at byte 2000, the rest is 8000, looked-through bytes included.
  if (out.rest_unread && static_cast<uint64_t>(st.st_size) > used)
    out.rest_bytes = static_cast<uint64_t>(st.st_size) - used;
  return std::nullopt;
}

}  // namespace traxelon
