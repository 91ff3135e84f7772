// Path data for SVG, written with a fixed number format so that the same drawing always gives
// the same bytes.
#pragma once

#include <string>

namespace traxelon {

// `value` with at most two decimals and no trailing zeros ("12", "12.5", "-0.25").
std::string svg_number(double value);

class PathData {
 public:
  PathData& move(double x, double y) { return command('M', x, y); }
  PathData& line(double x, double y) { return command('L', x, y); }
  PathData& across(double x);  // a horizontal line to x
  PathData& down(double y);    // a vertical line to y
  // An elliptical arc to (x, y); `clockwise` on the screen.
  PathData& arc(double rx, double ry, bool clockwise, double x, double y);
  PathData& close();

  bool empty() const { return data_.empty(); }
  const std::string& str() const { return data_; }

 private:
  PathData& command(char name, double x, double y);
  std::string data_;
};

}  // namespace traxelon
