// The results of a simulation as the user gets them: the operating-point table, the CSV of the
// probed nets, and the SVG plot, which xmllint takes and rsvg-convert draws with its curve where
// the values say.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "files_util.h"
#include "png_image.h"
#include "program.h"
#include "scratch_dir.h"
#include "simulation/plot.h"
#include "simulation/report.h"
#include "simulation/simulate.h"

namespace traxelon {
namespace {

using simulation::AnalysisKind;
using simulation::CircuitSimulation;
using simulation::Trace;
using testing::run_program;

// The low-pass of 10k and 100n, swept from 1 Hz to 100 kHz, as the drawing's nets would give it.
CircuitSimulation low_pass_sweep() {
  const auto s = simulation::simulate("V1 IN 0 DC 0 AC 1\nR1 IN OUT 10k\nC1 OUT 0 100n\n",
                                      {AnalysisKind::kAc, 1, 100e3, 0, 20});
  CircuitSimulation out;
  if (!s.plot) {
    ADD_FAILURE() << s.error;
    return out;
  }
  out.scale = s.plot->find("frequency")->real;
  for (const char* net : {"IN", "OUT"}) {
    const simulation::Vector* v = s.plot->find(net);
    out.voltages.push_back({net, -1, v->real, v->imag});
  }
  return out;
}

std::vector<const Trace*> all_of(const CircuitSimulation& s) {
  std::vector<const Trace*> traces;
  for (const Trace& t : s.voltages) traces.push_back(&t);
  return traces;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

TEST(SimulationOutput, OperatingPointTableIsAlignedAndSortedByName) {
  CircuitSimulation s;
  s.voltages = {{"N2", 0, {0}, {}},
                {"N10", 1, {-1.5e-3}, {}},
                {"OUT", 2, {8.2467}, {}},
                {"VIN", 3, {12}, {}}};
  s.currents = {{"V1", -1, {-0.000375}, {}}};
  EXPECT_EQ(simulation::operating_point_table(s, {}, 4),
            "V(N2)    0.000 V\n"
            "V(N10)  -1.500 mV\n"
            "V(OUT)   8.247 V\n"
            "V(VIN)   12.00 V\n"
            "I(V1)   -375.0 uA\n");
  EXPECT_EQ(simulation::operating_point_table(s, {&s.voltages[2]}, 6), "V(OUT)  8.24670 V\n");
  EXPECT_EQ(simulation::operating_point_table(CircuitSimulation{}, {}, 4), "");
}

TEST(SimulationOutput, CsvOfAnAcSweepHasGainAndPhaseOfEachNet) {
  const CircuitSimulation s = low_pass_sweep();
  const auto columns = simulation::probe_columns(s, AnalysisKind::kAc, all_of(s));
  const auto lines = lines_of(simulation::csv(columns, 4));
  ASSERT_EQ(lines.size(), 102u);  // the heading and 5 decades of 20 points and the end
  EXPECT_EQ(lines[0], "frequency/Hz,V(IN)/dB,V(IN)/deg,V(OUT)/dB,V(OUT)/deg");
  EXPECT_EQ(lines[1], "1,0,0,-0.0001714,-0.36");
  // At 10 kHz the RC is 36 dB down and turned nearly a quarter round.
  EXPECT_EQ(lines[81], "10000,0,0,-35.96,-89.09");
  EXPECT_EQ(lines[101], "100000,0,0,-55.96,-89.91");

  // A transient: the times, then a voltage each.
  CircuitSimulation t;
  t.scale = {0, 1e-3, 2e-3};
  t.voltages = {{"OUT", -1, {0, 0.6321205588, 0.8646647168}, {}}};
  EXPECT_EQ(simulation::csv(simulation::probe_columns(t, AnalysisKind::kTransient, all_of(t)), 3),
            "time/s,V(OUT)/V\n0,0\n0.001,0.632\n0.002,0.865\n");
}

class SimulationPlot : public ::testing::Test {
 protected:
  // Writes the plot, checks it with xmllint and renders it with rsvg-convert.
  testing::Image drawn(const simulation::PlotData& data) {
    const std::string svg = dir_.path() + "/plot.svg", png = dir_.path() + "/plot.png";
    testing::write_bytes(svg, simulation::plot_svg(data));
    if (const char* keep = std::getenv("KEEP_PLOT"))
      std::filesystem::copy_file(svg, keep, std::filesystem::copy_options::overwrite_existing);
    const auto lint = run_program({"/usr/bin/xmllint", "--noout", svg});
    EXPECT_EQ(lint.status, 0) << lint.err;
    const auto render = run_program({"/usr/bin/rsvg-convert", "-o", png, svg});
    EXPECT_EQ(render.status, 0) << render.err;
    return testing::read_png(png);
  }
  testing::ScratchDir dir_;
};

TEST_F(SimulationPlot, AcGainOnALogarithmicAxisWithItsCornerWhereItBelongs) {
  const CircuitSimulation s = low_pass_sweep();
  const auto data = simulation::plot_data(
      simulation::probe_columns(s, AnalysisKind::kAc, all_of(s)), AnalysisKind::kAc);
  ASSERT_EQ(data.series.size(), 2u);
  EXPECT_EQ(data.series[1].name, "V(OUT)");
  const simulation::PlotAxes axes = simulation::plot_axes(data);
  EXPECT_TRUE(axes.log_x);
  EXPECT_EQ(axes.x_min, 0);  // 1 Hz
  EXPECT_EQ(axes.x_max, 5);  // 100 kHz
  EXPECT_LE(axes.y_min, -55.96);
  EXPECT_GE(axes.y_max, 0);

  const std::string svg = simulation::plot_svg(data);
  for (const char* text : {">Frequency (Hz)<", ">Gain (dB)<", ">V(OUT)<", ">V(IN)<", ">1 kHz<",
                           ">100 Hz<", ">-20 dB<"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  EXPECT_EQ(svg, simulation::plot_svg(data));  // the same bytes every time

  const testing::Image image = drawn(data);
  ASSERT_GT(image.width, 0);
  // The curve of OUT passes through -3 dB at the corner, and is nowhere near 0 dB a decade on;
  // the curve of IN runs along 0 dB.
  const double corner = 1 / (2 * M_PI * 10e3 * 100e-9);
  const char* out = simulation::plot_colour(1);
  EXPECT_TRUE(testing::near_colour(image, axes.x_pixel(corner), axes.y_pixel(-3.01), out));
  EXPECT_TRUE(testing::near_colour(image, axes.x_pixel(10 * corner), axes.y_pixel(-20.04), out));
  EXPECT_FALSE(testing::near_colour(image, axes.x_pixel(10 * corner), axes.y_pixel(-10), out));
  EXPECT_TRUE(
      testing::near_colour(image, axes.x_pixel(3e3), axes.y_pixel(0), simulation::plot_colour(0)));
}

TEST_F(SimulationPlot, TransientVoltagesOverTimeAndCurvesOfVeryManyPoints) {
  // 200000 points of a sine: the picture keeps a few per pixel column, and the peaks.
  simulation::PlotData data = simulation::plot_data(
      {{"time", "s", {}}, {"V(OUT)", "V", {}}, {"V(IN)", "V", {}}}, AnalysisKind::kTransient);
  for (int i = 0; i <= 200000; ++i) {
    const double t = i * 1e-7;
    data.x.push_back(t);
    data.series[0].y.push_back(5 * std::sin(2 * M_PI * 1e3 * t));
    data.series[1].y.push_back(t < 0.01 ? NAN : 1);  // broken where it is not a number
  }
  const std::string svg = simulation::plot_svg(data);
  EXPECT_LT(svg.size(), 200000u);
  EXPECT_NE(svg.find(">Time (s)<"), std::string::npos);
  EXPECT_NE(svg.find(">Voltage (V)<"), std::string::npos);
  EXPECT_NE(svg.find(">10 ms<"), std::string::npos);
  const simulation::PlotAxes axes = simulation::plot_axes(data);
  EXPECT_EQ(axes.x_min, 0);
  EXPECT_DOUBLE_EQ(axes.x_max, 0.02);
  const testing::Image image = drawn(data);
  ASSERT_GT(image.width, 0);
  // The peak of the first period, a quarter of a millisecond in.
  EXPECT_TRUE(testing::near_colour(image, axes.x_pixel(0.25e-3), axes.y_pixel(5),
                                   simulation::plot_colour(0)));
  EXPECT_TRUE(testing::near_colour(image, axes.x_pixel(0.015), axes.y_pixel(1),
                                   simulation::plot_colour(1)));
  EXPECT_FALSE(testing::near_colour(image, axes.x_pixel(0.005), axes.y_pixel(1),
                                    simulation::plot_colour(1)));
}

TEST_F(SimulationPlot, ANetThatStaysAtZeroVoltsHasNoGainToDraw) {
  // Its gain is -inf dB at every point: the plot has axes and a legend, and no curve.
  simulation::PlotData data = simulation::plot_data(
      {{"frequency", "Hz", {1, 10, 100}}, {"V(A)", "dB", {-INFINITY, -INFINITY, -INFINITY}}},
      AnalysisKind::kAc);
  const std::string svg = simulation::plot_svg(data);
  EXPECT_NE(svg.find(">V(A)<"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_GT(drawn(data).width, 0);
}

}  // namespace
}  // namespace traxelon
