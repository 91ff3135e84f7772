// The console layer is the ground floor: nothing in display/ but the screen renderer (which
// paints the page and so reads it) includes a header from the folders above it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace traxelon {
namespace {

namespace fs = std::filesystem;

TEST(DisplayLayer, IncludesNothingFromAbove) {
  const fs::path display = fs::path(TRAXELON_SOURCE_DIR) / "display";
  const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  const std::regex above(R"(^(page|interaction|files|help|history|commandline)/)");
  int files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(display)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("screen.", 0) == 0) continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch m;
      if (std::regex_search(line, m, include)) {
        std::string header = m[1];
        EXPECT_FALSE(std::regex_search(header, above))
            << "display/" << name << ":" << number << " includes " << header;
      }
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace traxelon
