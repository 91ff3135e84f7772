// Runs an ngspice deck in batch mode in a directory of its own, beside the files it includes, and
// reads back the values it prints ("v(out) = 7.19e+00", "vmax = 4.2e+00").
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>

#include "files_util.h"
#include "program.h"
#include "scratch_dir.h"

namespace traxelon::testing {

struct NgspiceRun {
  ProgramRun run;
  // Every `name = number` line ngspice printed, by name.
  std::map<std::string, double> values;
  std::optional<double> value(const std::string& name) const {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
};

// `files` are written beside the deck (the netlist it includes, say). The run must end well and
// print no error.
inline NgspiceRun run_ngspice(const std::string& deck,
                              const std::map<std::string, std::string>& files = {}) {
  ScratchDir scratch;
  for (const auto& [name, bytes] : files)
    write_bytes(std::filesystem::path(scratch.path()) / name, bytes);
  write_bytes(std::filesystem::path(scratch.path()) / "deck.cir", deck);
  ProgramOptions options;
  options.cwd = scratch.path();
  NgspiceRun result;
  result.run = run_program({"/usr/bin/ngspice", "-b", "deck.cir"}, options);
  EXPECT_EQ(result.run.status, 0) << result.run.out << result.run.err;
  EXPECT_EQ(result.run.err.find("rror"), std::string::npos) << result.run.err;
  const std::regex line(R"(^([A-Za-z][A-Za-z0-9_()]*)\s*=\s*([-+0-9.eE]+)\s*$)",
                        std::regex::multiline);
  for (auto it = std::sregex_iterator(result.run.out.begin(), result.run.out.end(), line);
       it != std::sregex_iterator(); ++it)
    result.values[(*it)[1].str()] = std::stod((*it)[2].str());
  return result;
}

}  // namespace traxelon::testing
