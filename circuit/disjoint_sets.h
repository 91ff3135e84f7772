// Sets of the numbers 0..n-1 that are joined two at a time (union-find), each set known by its
// smallest member.
#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

namespace traxelon::circuit {

class DisjointSets {
 public:
  explicit DisjointSets(size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), 0); }

  // The smallest member of the set that holds `n`.
  int find(int n) const {
    while (at(n) != n) {
      at(n) = at(at(n));  // halve the path
      n = at(n);
    }
    return n;
  }
  void join(int a, int b) {
    a = find(a);
    b = find(b);
    if (a != b) at(std::max(a, b)) = std::min(a, b);
  }

 private:
  int& at(int n) const { return parent_[static_cast<size_t>(n)]; }

  mutable std::vector<int> parent_;
};

}  // namespace traxelon::circuit
