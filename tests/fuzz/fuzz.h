// Fuzz targets: each tests/fuzz/fuzz_NAME.cpp defines one with FUZZ_TARGET(NAME). `make fuzz`
// builds each as a libFuzzer program; the test binary replays tests/fuzz/corpus/NAME/*.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace traxelon::fuzz {

struct Target {
  const char* name;
  void (*run)(const uint8_t* data, size_t size);
};

inline std::vector<Target>& targets() {
  static std::vector<Target> all;
  return all;
}

struct Register {
  Register(const char* name, void (*run)(const uint8_t*, size_t)) {
    targets().push_back({name, run});
  }
};

}  // namespace traxelon::fuzz

#define FUZZ_TARGET(name)                                                      \
  static void fuzz_##name(const uint8_t* data, size_t size);                   \
  static ::traxelon::fuzz::Register fuzz_register_##name(#name, &fuzz_##name); \
  static void fuzz_##name(const uint8_t* data, size_t size)

// Ends the run with the place and the condition when `cond` does not hold: a finding.
#define FUZZ_CHECK(cond)                                                            \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)
