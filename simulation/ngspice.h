// ngspice, the circuit simulator, run inside this process from its shared library (Debian's
// libngspice0), loaded the first time it is needed. ngspice keeps one simulator per process, so
// there is one engine: it runs one analysis at a time, each on a circuit loaded from memory and
// removed again afterwards, so that any number of analyses can follow one another. Whatever
// ngspice prints (its banner, its notes, its errors) is captured for the caller and never reaches
// the terminal.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace traxelon::simulation {

// The library loaded, the setting that names another file in its place (a path, or a name to
// look up as the dynamic linker does), and the Debian package it comes with.
inline constexpr const char* kLibraryName = "libngspice.so.0";
inline constexpr const char* kLibraryVariable = "TRAXELON_NGSPICE_LIBRARY";
inline constexpr const char* kLibraryPackage = "libngspice0";

struct Vector {
  std::string name;          // as ngspice names it: "out", "v(1n)", "v1#branch", "frequency"
  std::vector<double> real;  // the real parts
  std::vector<double> imag;  // the imaginary parts of a complex vector; empty for a real one
};

struct Plot {
  std::string name;  // "op1", "ac1", "tran1", ...
  std::vector<Vector> vectors;
  // The vector named `name`, in any case; null when there is none.
  const Vector* find(std::string_view name) const;
};

struct PrintedLine {
  bool error = false;  // printed to ngspice's standard error
  std::string text;
};

struct EngineRun {
  std::optional<Plot> plot;          // the analysis's results, when it ran to its end
  bool timed_out = false;            // stopped at the time limit
  std::vector<PrintedLine> printed;  // what ngspice printed from loading the circuit on
  std::string broken;                // why the engine can run nothing more, when it cannot
};

struct NgspiceLibrary;

class Engine {
 public:
  // The process's engine, loaded and started on the first call; null, with why in `problem`,
  // when the library cannot be loaded or started. ngspice starts in the root directory, so that
  // a .spiceinit in the current one (a drawing's directory from elsewhere) runs no command; the
  // user's own ~/.spiceinit is read as ngspice always reads it. The first call must come while
  // no other thread of the process depends on the current directory. `brief`, when given, gets
  // the problem in a few words, for one row of the screen.
  static Engine* get(std::string& problem, std::string* brief = nullptr);

  // Loads `circuit` (its title line first, ".end" last), runs `analysis` ("op",
  // "ac dec 20 1 100000") in ngspice's background thread, and halts it when it has not finished
  // within `limit`. The lines must be checked: ngspice obeys any control block among them.
  EngineRun run(const std::vector<std::string>& circuit, const std::string& analysis,
                std::chrono::milliseconds limit);

  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

 private:
  explicit Engine(NgspiceLibrary& library) : lib_(library) {}
  NgspiceLibrary& lib_;
};

}  // namespace traxelon::simulation
