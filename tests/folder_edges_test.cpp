// Which folders each folder's code may include headers from. A header of the folder itself is
// always allowed; a row for a file name prefix ("display/screen.") allows more to those files
// only. The tests and the benchmarks may include anything. Any other include of a project
// header fails, and so does a folder of sources that has no row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace traxelon {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::set<std::string>> kAllowed = {
    // The console layer is the ground floor.
    {"display", {}},
    // The screen renderer paints the page.
    {"display/screen.", {"page"}},
    // Pick-up, placement and the shifts repaint through the console.
    {"page", {"display"}},
    {"history", {"page"}},
    {"help", {"display", "page"}},
    {"files", {"display", "page"}},
    {"wiring", {"display", "page"}},
    {"circuit", {"page", "wiring"}},
    {"export", {"display", "page", "wiring"}},
    {"import", {"display", "files", "page", "wiring"}},
    {"simulation", {"circuit", "export"}},
    // A moved selection keeps its wires attached, so it reads how the page is wired.
    {"region", {"page", "wiring"}},
    {"interaction", {"display", "files", "help", "history", "page", "region"}},
    // F5 runs the page's operating point and shows it over the screen.
    {"interaction/operating_point.", {"circuit", "simulation"}},
    // The program's entry hands the command line to the commands or to the editor.
    {"interaction/main.", {"commandline"}},
    {"commandline",
     {"circuit", "display", "export", "files", "import", "page", "simulation", "wiring"}},
};
const std::set<std::string> kAnything = {"tests", "bench"};

bool is_source(const fs::path& path) {
  return path.extension() == ".cpp" || path.extension() == ".h";
}

// The folders of the tree that hold sources: hidden folders and build trees left out (build/
// and build-*, which git ignores, and any other that holds a CMake cache).
std::vector<std::string> source_folders(const fs::path& root) {
  std::vector<std::string> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory() || name[0] == '.' || name == "build" ||
        name.rfind("build-", 0) == 0 || fs::exists(entry.path() / "CMakeCache.txt"))
      continue;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(entry.path())) {
      if (is_source(file.path())) {
        folders.push_back(name);
        break;
      }
    }
  }
  return folders;
}

// The folders `file` (a path from the root) may include from.
std::set<std::string> allowed_for(const std::string& folder, const std::string& file) {
  std::set<std::string> allowed = kAllowed.at(folder);
  allowed.insert(folder);
  for (const auto& [prefix, more] : kAllowed)
    if (prefix.find('/') != std::string::npos && file.rfind(prefix, 0) == 0)
      allowed.insert(more.begin(), more.end());
  return allowed;
}

TEST(FolderEdges, EveryIncludeOfAProjectHeaderIsAnAllowedEdge) {
  const fs::path root = TRAXELON_SOURCE_DIR;
  const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  const std::vector<std::string> folders = source_folders(root);
  ASSERT_GT(folders.size(), kAllowed.size() / 2);
  int includes = 0;
  for (const std::string& folder : folders) {
    if (kAnything.count(folder) != 0) continue;
    if (kAllowed.count(folder) == 0) {
      ADD_FAILURE() << folder << "/ holds sources but has no row in the table";
      continue;
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!is_source(entry.path())) continue;
      const std::string file = entry.path().lexically_relative(root).generic_string();
      const std::set<std::string> allowed = allowed_for(folder, file);
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string header = m[2];
        const std::string from = header.substr(0, header.find('/'));
        const bool project = m[1] == "\"" || kAllowed.count(from) != 0 || kAnything.count(from);
        if (!project) continue;  // a system header
        ++includes;
        EXPECT_TRUE(header.find('/') != std::string::npos && allowed.count(from) != 0)
            << file << ":" << number << " includes " << header;
      }
    }
  }
  EXPECT_GT(includes, 100);
}

}  // namespace
}  // namespace traxelon
