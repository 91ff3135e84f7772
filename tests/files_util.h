// Whole files as bytes, for tests that compare what a program wrote with what it should have.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace traxelon::testing {

inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// A line of the picture: `text` cut or padded with blanks to 75 characters.
inline std::string picture_line(std::string text) {
  text.resize(75, ' ');
  return text;
}

// A text file as Save writes it: rows 1..24 of 75 characters (`rows` gives those not blank),
// each with its line end.
inline std::string text_file(const std::map<int, std::string>& rows,
                             std::string_view line_end = "\r\n") {
  std::string bytes;
  for (int row = 1; row <= 24; ++row) {
    auto it = rows.find(row);
    bytes += picture_line(it == rows.end() ? "" : it->second);
    bytes += line_end;
  }
  return bytes;
}
// The same for rows 1, 2, ... in turn, as a screen shows them.
inline std::string text_file_of(const std::vector<std::string>& rows) {
  std::map<int, std::string> numbered;
  for (size_t i = 0; i < rows.size(); ++i) numbered[int(i) + 1] = rows[i];
  return text_file(numbered);
}

// The source tree's copy of `relative` (examples/..., tests/golden/...).
inline std::filesystem::path source_path(const std::string& relative) {
  return std::filesystem::path(TRAXELON_SOURCE_DIR) / relative;
}

// Whether the expected files should be written afresh from what the program does now
// (TRAXELON_UPDATE_EXPECTED=1), rather than compared with it.
inline bool updating_expected() {
  const char* value = std::getenv("TRAXELON_UPDATE_EXPECTED");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace traxelon::testing
