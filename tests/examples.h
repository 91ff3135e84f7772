// The example schematics under examples/: the directory of each pair, and how the three newer
// ones are drawn with the editor itself (tests/examples_test.cpp checks that drawing them gives the
// committed pairs).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace traxelon::testing {

struct Example {
  std::string name;       // as the expected files of the exports are named
  std::string directory;  // of its pair, under the source tree
};

inline void PrintTo(const Example& e, std::ostream* os) {
  *os << e.name;
}

inline const std::vector<Example>& examples() {
  static const std::vector<Example> all = {
      {"stage", "examples"},
      {"amplifier", "examples/amplifier"},
      {"gallery", "examples/gallery"},
      {"second_set", "examples/second-set"},
  };
  return all;
}

}  // namespace traxelon::testing
