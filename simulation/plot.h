// The probed nets of an AC or transient analysis as an SVG 1.1 plot for a document: a frame
// with a grid, ticks labelled in engineering notation with their units, the axes named, a
// curve a net in colours of their own and a legend naming them. AC plots the gain in decibels
// over a logarithmic frequency axis. The same results always give the same bytes.
#pragma once

#include <string>
#include <vector>

#include "simulation/deck.h"
#include "simulation/report.h"

namespace traxelon::simulation {

struct PlotSeries {
  std::string name;  // in the legend: "V(OUT)"
  std::vector<double> y;
};

struct PlotData {
  bool log_x = false;
  std::string x_label, x_unit;  // "Frequency", "Hz"
  std::string y_label, y_unit;  // "Gain", "dB"
  std::vector<double> x;
  std::vector<PlotSeries> series;
};

// The plot of probe_columns(): the voltages over time, or the gains over frequency.
PlotData plot_data(const std::vector<Column>& columns, AnalysisKind kind);

// Where the plot's values land in the picture.
struct PlotAxes {
  double left = 0, top = 0, width = 0, height = 0;    // the frame, in pixels
  double x_min = 0, x_max = 1, y_min = 0, y_max = 1;  // the values at its edges
  bool log_x = false;
  double x_pixel(double x) const;
  double y_pixel(double y) const;
};

PlotAxes plot_axes(const PlotData& data);

// The colour of the curve of series `index`, "#1f77b4".
const char* plot_colour(size_t index);

std::string plot_svg(const PlotData& data);

}  // namespace traxelon::simulation
