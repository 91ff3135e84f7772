// Reading a plain-text drawing: only a regular file, opened without waiting (a FIFO or a device
// is refused, never read), and only as much of it as a drawing can use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace traxelon {

constexpr size_t kImportLines = 24;
// Past this many bytes nothing more is read, even when the 24 lines have not ended.
constexpr size_t kImportReadLimit = 1 << 20;

struct SourceLines {
  std::vector<std::string> lines;  // at most 24, without line ends; every CR left out
  // What came after them, when the file went on: how many more lines hold more than blanks,
  // when the rest was short enough to look through; otherwise `rest_unread`, and how many bytes
  // the rest has (0 when the file's size is not known).
  size_t later_lines = 0;
  bool rest_unread = false;
  bool stopped_at_limit = false;  // the read limit came before the end of the 24th line
  uint64_t rest_bytes = 0;
};

// Reads `path`. On failure, the reason as a message (the system's, or "not a regular file").
// A byte 26 (Ctrl+Z) ends the text, as in a DOS file.
std::optional<std::string> read_source(const std::string& path, SourceLines& out);

}  // namespace traxelon
