// What the README shows of the simulated examples, made by the built program with the commands
// the README gives, against the files committed beside the examples (TRAXELON_UPDATE_EXPECTED=1
// writes them afresh): the common-emitter stage's operating point as a table and on its
// drawing, and its gain and the RC low-pass's response as plots. Each SVG is valid and drawn;
// each plot's curve passes where the results put it, and each value stands in its own colour.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "export/svg_symbols.h"
#include "files/schematic.h"
#include "files_util.h"
#include "png_image.h"
#include "program.h"
#include "scratch_dir.h"
#include "simulation/circuit_simulation.h"
#include "simulation/plot.h"

namespace traxelon {
namespace {

namespace fs = std::filesystem;
using testing::run_program;
using testing::run_traxelon;

struct Shown {
  const char* example;
  std::vector<std::string> args;  // before the directory; PLOT stands for the plot's file
  const char* file;               // beside the example
};

const Shown kShown[] = {
    {"common-emitter", {"simulate"}, "operating-point.txt"},
    {"common-emitter", {"export", "--format=svg", "--annotate"}, "annotated.svg"},
    {"common-emitter", {"simulate", "--ac=1:10Meg", "--probe=OUT", "--plot=PLOT"}, "gain.svg"},
    {"rc-lowpass", {"simulate", "--ac=1:100k", "--probe=OUT", "--plot=PLOT"}, "response.svg"},
};

fs::path committed(const Shown& s) {
  return testing::source_path(std::string("examples/") + s.example) / s.file;
}

TEST(ReadmeExample, EachPictureAndTableIsTheCommittedFileValidAndDrawn) {
  testing::ScratchDir scratch;
  const std::string plot = scratch.path() + "/plot.svg";
  for (const Shown& s : kShown) {
    SCOPED_TRACE(s.file);
    std::vector<std::string> args;
    for (const std::string& a : s.args) args.push_back(a == "--plot=PLOT" ? "--plot=" + plot : a);
    args.push_back(testing::source_path(std::string("examples/") + s.example).string());
    const auto run = run_traxelon(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const bool plotted = s.args.back() == "--plot=PLOT";
    const std::string made = plotted ? testing::read_bytes(plot) : run.out;
    if (plotted) {
      EXPECT_EQ(run.out.substr(0, 30), "frequency/Hz,V(OUT)/dB,V(OUT)/");
    }
    if (testing::updating_expected()) testing::write_bytes(committed(s), made);
    EXPECT_EQ(made, testing::read_bytes(committed(s)));
    if (fs::path(s.file).extension() != ".svg") continue;
    EXPECT_EQ(run_program({"/usr/bin/xmllint", "--noout", committed(s).string()}).status, 0);
    const std::string png = scratch.path() + "/out.png";
    const auto render = run_program({"/usr/bin/rsvg-convert", "-o", png, committed(s).string()});
    EXPECT_EQ(render.status, 0) << render.err;
    EXPECT_GT(testing::read_png(png).width, 0);
  }
}

// The example's circuit, read as the commands read it.
struct ExampleCircuit {
  explicit ExampleCircuit(const std::string& example) {
    init_page(page);
    read_pair(page, testing::source_path("examples/" + example).string());
  }
  Page page;
};

TEST(ReadmeExample, ThePlotsCurvesPassWhereTheResultsPutThem) {
  testing::ScratchDir scratch;
  for (const Shown& s : kShown) {
    if (s.args.back() != "--plot=PLOT") continue;
    SCOPED_TRACE(s.file);
    const ExampleCircuit example(s.example);
    const circuit::Circuit circuit(example.page);
    const bool wide = std::string(s.example) == "common-emitter";
    const simulation::Analysis ac{simulation::AnalysisKind::kAc, 1, wide ? 10e6 : 100e3, 0, 20};
    const simulation::CircuitSimulation result = simulation::simulate_circuit(circuit, ac);
    ASSERT_EQ(result.error, "");
    const simulation::Trace* out = result.voltage("OUT");
    ASSERT_NE(out, nullptr);
    const auto data = simulation::plot_data(
        simulation::probe_columns(result, simulation::AnalysisKind::kAc, {out}),
        simulation::AnalysisKind::kAc);
    // The committed plot is this one, so its axes are these.
    ASSERT_EQ(simulation::plot_svg(data), testing::read_bytes(committed(s)));
    const simulation::PlotAxes axes = simulation::plot_axes(data);
    const std::string png = scratch.path() + "/plot.png";
    ASSERT_EQ(run_program({"/usr/bin/rsvg-convert", "-o", png, committed(s).string()}).status, 0);
    const testing::Image image = testing::read_png(png);
    ASSERT_GT(image.width, 0);
    const char* colour = simulation::plot_colour(0);
    // Every tenth point, but for the ends, where the frame's edges cross the curve.
    for (size_t i = 10; i + 1 < data.x.size(); i += 10) {
      const double gain = data.series[0].y[i];
      EXPECT_TRUE(testing::near_colour(image, axes.x_pixel(data.x[i]), axes.y_pixel(gain), colour))
          << data.x[i] << " Hz";
      EXPECT_FALSE(
          testing::near_colour(image, axes.x_pixel(data.x[i]), axes.y_pixel(gain - 3), colour))
          << data.x[i] << " Hz";
    }
  }
}

TEST(ReadmeExample, TheAnnotatedStageShowsEachValueInItsOwnColour) {
  // Each value's text is in the notes' group; each stands in blue at its cells in the picture,
  // which has no blue anywhere else.
  const std::string svg = testing::read_bytes(committed(kShown[1]));
  const size_t notes = svg.find("fill=\"#0050c8\">\n");
  ASSERT_NE(notes, std::string::npos);
  for (const char* value : {">12.00 V<", ">5.353 V<", ">2.066 V<", ">1.419 V<", ">0.000 V<"})
    EXPECT_NE(svg.find(value, notes), std::string::npos) << value;
  testing::ScratchDir scratch;
  const std::string png = scratch.path() + "/annotated.png";
  ASSERT_EQ(run_program({"/usr/bin/rsvg-convert", "-o", png, committed(kShown[1]).string()}).status,
            0);
  const testing::Image image = testing::read_png(png);
  int blue_inside = 0, blue_outside = 0;
  std::vector<std::pair<double, double>> boxes;  // the notes' top-left corners
  for (size_t at = svg.find("<text x=\"", notes); at != std::string::npos;
       at = svg.find("<text x=\"", at + 1)) {
    const double x = std::stod(svg.substr(at + 9));
    const double y = std::stod(svg.substr(svg.find("y=\"", at) + 3)) - 14.5;
    boxes.push_back({x, y});
  }
  ASSERT_EQ(boxes.size(), 5u);
  const testing::Rgb blue = testing::rgb_of("#0050c8");
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const testing::Rgb c = image.at(x, y);
      if (std::abs(c.r - blue.r) + std::abs(c.g - blue.g) + std::abs(c.b - blue.b) >= 60) continue;
      bool inside = false;
      for (const auto& [bx, by] : boxes)
        inside |= x >= bx && x < bx + 9 * kCellWidth && y >= by && y < by + kCellHeight;
      (inside ? blue_inside : blue_outside)++;
    }
  EXPECT_GT(blue_inside, 5 * 30);
  EXPECT_EQ(blue_outside, 0);
}

}  // namespace
}  // namespace traxelon
