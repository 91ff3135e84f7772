// The median time of one call of a function, over many calls, in the unit asked for; the median
// and range of samples gathered in rounds.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace traxelon::bench {

template <typename Unit, typename F>
double median_time(int runs, F f) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    times.push_back(
        std::chrono::duration<double, Unit>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The median of samples taken in interleaved rounds, and their range.
struct Spread {
  double median = 0, low = 0, high = 0;
};

inline Spread spread(std::vector<double> samples) {
  if (samples.empty()) return {};
  std::sort(samples.begin(), samples.end());
  return {samples[samples.size() / 2], samples.front(), samples.back()};
}

}  // namespace traxelon::bench
