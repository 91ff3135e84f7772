// ngspice as a library against ngspice as a program, on the same decks: the divider's operating
// point, the RC low-pass's AC sweep (1000 points a decade over 5 decades) and a transient of it
// (1000 steps). For the library: its start (loading and ngSpice_Init, once per process) and the
// median of one analysis after it; for the program: the median of one `ngspice -b -r FILE` of
// the deck (all its vectors to a binary raw file, as the library hands them over), start
// included. Then `traxelon simulate` of an example as a process, and the growth of the
// resident memory over many operating points in one process.
#include "simulation/simulate.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "spawn.h"
#include "timing.h"

namespace {

using namespace traxelon;
using bench::run_quietly;
using simulation::Analysis;
using simulation::AnalysisKind;

struct Case {
  const char* name;
  std::string netlist;  // with its source
  Analysis analysis;
  const char* card;  // the same analysis as a card of a deck for ngspice -b
};

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The netlist without the line of its source V1, which each case gives its own.
std::string without_v1(const std::string& netlist) {
  std::string out;
  size_t at = 0;
  while (at < netlist.size()) {
    size_t end = netlist.find('\n', at);
    end = end == std::string::npos ? netlist.size() : end + 1;
    if (netlist.compare(at, 3, "V1 ") != 0) out += netlist.substr(at, end - at);
    at = end;
  }
  return out;
}

long resident_kib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s TRAXELON EXAMPLES [RUNS]\n", argv[0]);
    return 2;
  }
  const std::string traxelon = argv[1], examples = argv[2];
  const int runs = argc > 3 ? std::atoi(argv[3]) : 20;
  const std::string divider = without_v1(read_file(examples + "/divider/netlist.cir"));
  const std::string lowpass = without_v1(read_file(examples + "/rc-lowpass/netlist.cir"));
  const Case cases[] = {
      {"divider, operating point", divider + "V1 VIN 0 DC 12\n", {}, ".op"},
      {"RC low-pass, AC 1 Hz..100 kHz, 1000 a decade",
       lowpass + "V1 IN 0 DC 0 AC 1\n",
       {AnalysisKind::kAc, 1, 100e3, 0, 1000},
       ".ac dec 1000 1 100k"},
      {"RC low-pass, transient 10 ms in 10 us steps",
       lowpass + "V1 IN 0 PULSE(0 1 0 1u 1u 1 2)\n",
       {AnalysisKind::kTransient, 0, 10e-3, 10e-6, 0},
       ".tran 10u 10m 0 10u"},
  };

  const auto start = std::chrono::steady_clock::now();
  const auto first = simulation::simulate(cases[0].netlist, cases[0].analysis);
  const double start_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!first.plot) {
    std::fprintf(stderr, "simulate bench: %s\n", first.error.c_str());
    return 1;
  }
  std::printf("library start and the first operating point: %.2f ms\n\n", start_ms);

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("traxelon-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::printf("| deck | library, one analysis | `ngspice -b -r`, one run |\n|---|---:|---:|\n");
  for (const Case& c : cases) {
    const double lib = bench::median_time<std::milli>(runs, [&] {
      if (const auto s = simulation::simulate(c.netlist, c.analysis); !s.plot) {
        std::fprintf(stderr, "simulate bench: %s: %s\n", c.name, s.error.c_str());
        std::exit(1);
      }
    });
    const std::string deck = (dir / "deck.cir").string();
    std::ofstream(deck) << "bench\n" << c.netlist << c.card << "\n.end\n";
    const double batch = bench::median_time<std::milli>(runs, [&] {
      if (run_quietly({"ngspice", "-b", "-r", (dir / "out.raw").string(), deck}) != 0) {
        std::fprintf(stderr, "simulate bench: ngspice -b %s failed\n", deck.c_str());
        std::exit(1);
      }
    });
    std::printf("| %s | %.2f ms | %.1f ms |\n", c.name, lib, batch);
  }
  std::filesystem::remove_all(dir);

  const double process = bench::median_time<std::milli>(runs, [&] {
    if (run_quietly({traxelon, "simulate", examples + "/divider"}) != 0) {
      std::fprintf(stderr, "simulate bench: %s simulate failed\n", traxelon.c_str());
      std::exit(1);
    }
  });
  std::printf("\n`traxelon simulate examples/divider` as a process: %.1f ms\n", process);

  const long before = resident_kib();
  const int many = 1000;
  for (int i = 0; i < many; ++i)
    if (!simulation::simulate(cases[0].netlist, cases[0].analysis).plot) return 1;
  std::printf("resident memory after %d more operating points: %+ld KiB\n", many,
              resident_kib() - before);
  return 0;
}
