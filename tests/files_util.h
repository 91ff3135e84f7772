// Whole files as bytes, for tests that compare what a program wrote with what it should have.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace traxelon::testing {

inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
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
