/*
 * Builds SVG path data by appending commands to one string, with numbers rounded to hundredths.
 * Lines and arcs start from the current point, so a path has to begin with a move.
 */
#include "export/svg_path.h"

#include <cmath>
#include <cstdio>

namespace traxelon {

std::string svg_number(double value) {
  // Counting in whole hundredths leaves the rest to integers: -0.25 becomes -25, written as "-",
  // "0" and ".25".
  long long hundredths = std::llround(value * 100);
  std::string text = hundredths < 0 ? "-" : "";
  if (hundredths < 0) hundredths = -hundredths;
  text += std::to_string(hundredths / 100);
  if (const long long rest = hundredths % 100; rest != 0) {
    char digits[4];
    std::snprintf(digits, sizeof digits, ".%02lld", rest);
    std::string fraction = digits;
    if (fraction.back() == '0') fraction.pop_back();
    text += fraction;
  }
  return text == "-0" ? "0" : text;
}

PathData& PathData::command(char name, double x, double y) {
  if (!data_.empty()) data_ += ' ';
  data_ += name;
  data_ += svg_number(x) + ' ' + svg_number(y);
  return *this;
}

PathData& PathData::across(double x) {
  data_ += " H" + svg_number(x);
  return *this;
}

PathData& PathData::down(double y) {
  data_ += " V" + svg_number(y);
  return *this;
}

PathData& PathData::arc(double rx, double ry, bool clockwise, double x, double y) {
  // The two zeros are the ellipse's rotation and the large-arc flag, so an arc takes at most half
  // the ellipse.
  data_ += " A" + svg_number(rx) + ' ' + svg_number(ry) + " 0 0 " + (clockwise ? "1 " : "0 ") +
           svg_number(x) + ' ' + svg_number(y);
  return *this;
}

PathData& PathData::close() {
  data_ += " Z";
  return *this;
}

}  // namespace traxelon
