/*
 * Draws the columns of a simulation's results as a standalone SVG chart. plot_data picks the x
 * values and the series that share the chart's unit; plot_axes sets a fixed frame and takes its
 * ranges from the outermost ticks; plot_svg then places grid, curves and labels through x_pixel
 * and y_pixel. On a logarithmic axis the ticks and the range are powers of ten, while the x values
 * stay in hertz until x_pixel takes their logarithm.
 */
#include "simulation/plot.h"

#include <algorithm>
#include <cmath>

#include "export/svg_path.h"
#include "simulation/numbers.h"

namespace traxelon::simulation {

namespace {

constexpr double kWidth = 720;
// The frame ends at 80 + 610 = 690, which leaves 30 px of the width for the last tick's label to
// reach into.
constexpr double kLeft = 80, kTop = 20, kFrameWidth = 610, kFrameHeight = 330;
constexpr double kLegendTop = kTop + kFrameHeight + 62, kLegendRow = 20;
constexpr double kCharWidth = 7;  // about, at the legend's 12 px

const char* const kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd",
                                "#ff7f0e", "#8c564b", "#e377c2", "#17becf"};

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// For a logarithmic x axis these are exponents: min 1 and max 5 stand for 10 Hz to 100 kHz.
struct Ticks {
  double min = 0, max = 1, step = 1;
};

// Edges and a step of 1, 2 or 5 times a power of ten that take in `lo` to `hi` in about six.
Ticks nice_ticks(double lo, double hi) {
  // A range of no width would give a step of 0 and no usable logarithm, so it is widened: 5 to 5
  // becomes 4.5 to 5.5, and 0 to 0 becomes -1 to 1.
  if (!(lo < hi)) {
    const double pad = lo == 0 ? 1 : std::fabs(lo) / 10;
    lo -= pad;
    hi += pad;
  }
  // For 0 to 8.25, raw is 1.375, power 1 and f 1.375, so the step is 2 and the edges, rounded
  // outward, are 0 and 10.
  const double raw = (hi - lo) / 6;
  const double power = std::pow(10, std::floor(std::log10(raw)));
  const double f = raw / power;
  const double step = (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * power;
  return {std::floor(lo / step) * step, std::ceil(hi / step) * step, step};
}

// A tick's value with its unit: "2 ms", "100 Hz", "-20 dB".
std::string tick_label(double value, const std::string& unit) {
  if (unit == "dB" || unit == "deg") return plain(value, 6) + " " + unit;
  Engineering e = engineering(value, 6);
  // Zeros are cut only behind a point and never from an exponent, where "1.00000e+20" would turn
  // into another number. "2.00000" loses its zeros, then its point.
  if (e.digits.find('.') != std::string::npos && e.digits.find('e') == std::string::npos) {
    while (e.digits.back() == '0') e.digits.pop_back();
    if (e.digits.back() == '.') e.digits.pop_back();
  }
  return e.digits + " " + e.prefix + unit;
}

// `start` comes back unchanged when no value is finite; callers pass an infinity and recognise
// that case by lo > hi.
double finite_min(const std::vector<double>& values, double start) {
  for (double v : values)
    if (std::isfinite(v)) start = std::min(start, v);
  return start;
}
double finite_max(const std::vector<double>& values, double start) {
  for (double v : values)
    if (std::isfinite(v)) start = std::max(start, v);
  return start;
}

Ticks y_ticks(const PlotData& data) {
  double lo = INFINITY, hi = -INFINITY;
  for (const PlotSeries& s : data.series) {
    lo = finite_min(s.y, lo);
    hi = finite_max(s.y, hi);
  }
  if (lo > hi) lo = hi = 0;
  // A little room, so that a curve along a whole tick does not lie on the frame.
  const double room = (hi - lo) / 50;
  return nice_ticks(lo - room, hi + room);
}

Ticks x_ticks(const PlotData& data) {
  double lo = finite_min(data.x, INFINITY), hi = finite_max(data.x, -INFINITY);
  if (data.log_x) {
    // Whole decades; frequencies are above 0.
    const double decade_lo = lo > 0 && std::isfinite(lo) ? std::floor(std::log10(lo)) : 0;
    const double decade_hi = hi > 0 && std::isfinite(hi) ? std::ceil(std::log10(hi)) : 1;
    Ticks t{decade_lo, decade_hi, 1};
    // A sweep of the single frequency 100 Hz gives 2 for both edges; a decade is added, as x_pixel
    // divides by the difference.
    if (t.max <= t.min) t.max = t.min + 1;
    return t;
  }
  if (lo > hi) lo = hi = 0;
  return nice_ticks(lo, hi);
}

// The points of a curve worth drawing: where many fall in one pixel column, the first, the
// lowest, the highest and the last of them.
std::vector<size_t> kept_points(const PlotAxes& axes, const std::vector<double>& x,
                                const std::vector<double>& y) {
  std::vector<size_t> kept;
  const size_t n = std::min(x.size(), y.size());
  // Up to two points per pixel, 1220 for this frame, are all kept.
  if (n <= 2 * static_cast<size_t>(axes.width)) {
    for (size_t i = 0; i < n; ++i) kept.push_back(i);
    return kept;
  }
  size_t i = 0;
  while (i < n) {
    const double column = std::floor(axes.x_pixel(x[i]));
    size_t end = i, low = i, high = i;
    while (end < n && std::floor(axes.x_pixel(x[end])) == column) {
      if (y[end] < y[low]) low = end;
      if (y[end] > y[high]) high = end;
      ++end;
    }
    // The indices go in rising order and repeats are dropped, so the curve never runs backwards: a
    // column of points 10 to 19 with its lowest at 17 and its highest at 12 keeps 10, 12, 17 and
    // 19.
    for (size_t k : {i, std::min(low, high), std::max(low, high), end - 1})
      if (kept.empty() || kept.back() < k) kept.push_back(k);
    i = end;
  }
  return kept;
}

std::string text(double x, double y, const char* anchor, const std::string& content) {
  return "<text x=\"" + svg_number(x) + "\" y=\"" + svg_number(y) + "\" text-anchor=\"" + anchor +
         "\">" + escaped(content) + "</text>\n";
}

}  // namespace

// The first column is the x axis whatever its unit. Of the others, those not in the chart's y unit
// are left out, such as a column in degrees beside gains in dB.
PlotData plot_data(const std::vector<Column>& columns, AnalysisKind kind) {
  PlotData data;
  data.log_x = kind == AnalysisKind::kAc;
  data.x_label = data.log_x ? "Frequency" : "Time";
  data.x_unit = data.log_x ? "Hz" : "s";
  data.y_label = data.log_x ? "Gain" : "Voltage";
  data.y_unit = data.log_x ? "dB" : "V";
  if (!columns.empty()) data.x = columns[0].values;
  for (size_t c = 1; c < columns.size(); ++c)
    if (columns[c].unit == data.y_unit)
      data.series.push_back({columns[c].quantity, columns[c].values});
  return data;
}

double PlotAxes::x_pixel(double x) const {
  const double v = log_x ? std::log10(x) : x;
  return left + (v - x_min) / (x_max - x_min) * width;
}

// SVG's y grows downward, so y_max lands on the top of the frame.
double PlotAxes::y_pixel(double y) const {
  return top + (y_max - y) / (y_max - y_min) * height;
}

PlotAxes plot_axes(const PlotData& data) {
  const Ticks x = x_ticks(data), y = y_ticks(data);
  return {kLeft, kTop, kFrameWidth, kFrameHeight, x.min, x.max, y.min, y.max, data.log_x};
}

// The ninth series gets the first colour again. Curve and legend both ask with the series' index,
// which keeps them matched.
const char* plot_colour(size_t index) {
  return kColours[index % std::size(kColours)];
}

std::string plot_svg(const PlotData& data) {
  const PlotAxes axes = plot_axes(data);
  const Ticks xt = x_ticks(data), yt = y_ticks(data);
  const double bottom = axes.top + axes.height, right = axes.left + axes.width;

  // The legend's rows, as many series to a row as fit under the frame.
  std::vector<std::vector<size_t>> rows(1);
  double used = 0;
  for (size_t i = 0; i < data.series.size(); ++i) {
    // 40 px holds the 24 px line sample, a gap of 6 before the name and 10 after it. "OUT" takes
    // 40 + 21 = 61. The legend loop at the end must advance by the same amount.
    const double item = 40 + kCharWidth * static_cast<double>(data.series[i].name.size());
    // The first entry of a row is taken however wide it is, so no row is left empty before a long
    // name.
    if (used > 0 && used + item > axes.width) {
      rows.emplace_back();
      used = 0;
    }
    rows.back().push_back(i);
    used += item;
  }
  const double height = kLegendTop + kLegendRow * static_cast<double>(rows.size());

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + svg_number(kWidth) +
         "\" height=\"" + svg_number(height) + "\" viewBox=\"0 0 " + svg_number(kWidth) + " " +
         svg_number(height) + "\">\n";
  svg += "<rect width=\"" + svg_number(kWidth) + "\" height=\"" + svg_number(height) +
         "\" fill=\"#ffffff\"/>\n";
  svg += "<clipPath id=\"frame\"><rect x=\"" + svg_number(axes.left) + "\" y=\"" +
         svg_number(axes.top) + "\" width=\"" + svg_number(axes.width) + "\" height=\"" +
         svg_number(axes.height) + "\"/></clipPath>\n";

  // The grid: a line at every tick, and at 2..9 of every decade of a logarithmic axis.
  PathData grid, minor;
  std::string labels;
  // Rounded, not truncated: a quotient such as 4.9999999 would lose the last tick.
  const int x_count = static_cast<int>(std::lround((xt.max - xt.min) / xt.step));
  for (int k = 0; k <= x_count; ++k) {
    double v = xt.min + k * xt.step;
    // A tick that misses zero by a rounding error would be labelled with a tiny number instead of
    // 0.
    if (std::fabs(v) < xt.step * 1e-9) v = 0;
    const double value = data.log_x ? std::pow(10, v) : v;
    const double px = axes.x_pixel(value);
    grid.move(px, axes.top).down(bottom);
    labels += text(px, bottom + 18, "middle", tick_label(data.log_x ? value : v, data.x_unit));
    // The last tick has no lines after it, since they would fall right of the frame.
    if (data.log_x && k < x_count)
      for (int m = 2; m <= 9; ++m) {
        const double mx = axes.x_pixel(m * value);
        minor.move(mx, axes.top).down(bottom);
      }
  }
  const int y_count = static_cast<int>(std::lround((yt.max - yt.min) / yt.step));
  for (int k = 0; k <= y_count; ++k) {
    double v = yt.min + k * yt.step;
    if (std::fabs(v) < yt.step * 1e-9) v = 0;  // not -1e-17
    const double py = axes.y_pixel(v);
    grid.move(axes.left, py).across(right);
    labels += text(axes.left - 6, py + 4, "end", tick_label(v, data.y_unit));
  }
  // The faint lines come first so that the darker grid is painted over them.
  if (!minor.empty())
    svg +=
        "<path d=\"" + minor.str() + "\" stroke=\"#eeeeee\" stroke-width=\"1\" fill=\"none\"/>\n";
  svg += "<path d=\"" + grid.str() + "\" stroke=\"#cccccc\" stroke-width=\"1\" fill=\"none\"/>\n";

  // The curves, broken where a value is not finite (the gain of a net that stays at 0 V).
  svg +=
      "<g clip-path=\"url(#frame)\" fill=\"none\" stroke-width=\"2\" stroke-linejoin=\"round\">\n";
  for (size_t s = 0; s < data.series.size(); ++s) {
    const PlotSeries& series = data.series[s];
    PathData curve;
    // False means the next drawable point starts a new stretch with a move, so no line bridges a
    // gap.
    bool pen = false;
    for (size_t i : kept_points(axes, data.x, series.y)) {
      const double y = series.y[i];
      // On a logarithmic axis an x of 0 or below has no place, and it breaks the curve as well.
      if (!std::isfinite(y) || !(data.x[i] > 0 || !data.log_x)) {
        pen = false;
        continue;
      }
      const double px = axes.x_pixel(data.x[i]), py = axes.y_pixel(y);
      if (pen)
        curve.line(px, py);
      else
        curve.move(px, py);
      pen = true;
    }
    if (!curve.empty())
      svg += "<path d=\"" + curve.str() + "\" stroke=\"" + plot_colour(s) + "\"/>\n";
  }
  svg += "</g>\n";
  svg += "<rect x=\"" + svg_number(axes.left) + "\" y=\"" + svg_number(axes.top) + "\" width=\"" +
         svg_number(axes.width) + "\" height=\"" + svg_number(axes.height) +
         "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n";

  // The tick labels gathered with the grid are written here, inside the group that sets their font
  // and above the curves.
  svg += "<g font-family=\"sans-serif\" font-size=\"12\" fill=\"#000000\">\n" + labels;
  svg += text(axes.left + axes.width / 2, bottom + 40, "middle",
              data.x_label + " (" + data.x_unit + ")");
  // The y axis title turns about its own anchor point, which keeps it centred on the frame's
  // height.
  const double mid = axes.top + axes.height / 2;
  svg += "<text x=\"16\" y=\"" + svg_number(mid) +
         "\" text-anchor=\"middle\" transform=\"rotate(-90 16 " + svg_number(mid) + ")\">" +
         escaped(data.y_label + " (" + data.y_unit + ")") + "</text>\n";
  for (size_t r = 0; r < rows.size(); ++r) {
    double x = axes.left;
    // The sample line lies 4 px above the text's baseline, about the middle of the letters.
    const double y = kLegendTop + kLegendRow * static_cast<double>(r) - 4;
    for (size_t i : rows[r]) {
      svg += "<path d=\"" + PathData().move(x, y).across(x + 24).str() + "\" stroke=\"" +
             plot_colour(i) + "\" stroke-width=\"2\"/>\n";
      svg += text(x + 30, y + 4, "start", data.series[i].name);
      x += 40 + kCharWidth * static_cast<double>(data.series[i].name.size());
    }
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace traxelon::simulation
