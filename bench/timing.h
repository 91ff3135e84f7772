// The median time of one call of a function, over many calls, in the unit asked for.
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

}  // namespace traxelon::bench
