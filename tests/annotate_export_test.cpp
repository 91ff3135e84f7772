// export --format=svg --annotate, run as the built program: each net's voltage of the operating
// point in the SVG, in a colour and a size of their own, the picture valid and drawn with them;
// the check's errors and what ngspice cannot simulate told in one line each, status 1, and no
// picture written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export/svg_symbols.h"
#include "files/schematic.h"
#include "files_util.h"
#include "part_rows.h"
#include "png_image.h"
#include "program.h"
#include "scratch_dir.h"

namespace traxelon {
namespace {

using testing::run_program;
using testing::run_traxelon;

TEST(AnnotatedExport, TheSvgShowsEachNetsVoltageInItsOwnColourAndSize) {
  const std::string dir = testing::source_path("examples/potentiometer").string();
  testing::ScratchDir scratch;
  for (const auto& [theme, colour] : std::vector<std::pair<std::string, std::string>>{
           {"paper", "#0050c8"}, {"screen", "#55ff55"}}) {
    SCOPED_TRACE(theme);
    const auto r = run_traxelon({"export", "--format=svg", "--theme=" + theme, "--annotate", dir});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string notes = "font-size=\"13.3\" fill=\"" + colour + "\">\n";
    const size_t group = r.out.find(notes);
    ASSERT_NE(group, std::string::npos) << r.out;
    // OUT at 7 V beside its label, from column 25 of row 8; V1's + end at 10 V above its wire
    // to RV1.
    EXPECT_EQ(r.out.substr(group + notes.size()),
              "<text x=\"250\" y=\"154.5\">7.000 V</text>\n"
              "<text x=\"10\" y=\"34.5\">10.00 V</text>\n</g>\n</svg>\n");

    const std::string svg = scratch.path() + "/" + theme + ".svg";
    const std::string png = scratch.path() + "/" + theme + ".png";
    testing::write_bytes(svg, r.out);
    EXPECT_EQ(run_program({"/usr/bin/xmllint", "--noout", svg}).status, 0);
    ASSERT_EQ(run_program({"/usr/bin/rsvg-convert", "-o", png, svg}).status, 0);
    // The note's colour stands in the cells of "7.000 V", and nowhere outside the notes.
    const testing::Image image = testing::read_png(png);
    ASSERT_GT(image.width, 0);
    const testing::Rgb want = testing::rgb_of(colour);
    auto coloured = [&](int x0, int y0, int x1, int y1) {
      int n = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          const testing::Rgb c = image.at(x, y);
          n += std::abs(c.r - want.r) + std::abs(c.g - want.g) + std::abs(c.b - want.b) < 60;
        }
      return n;
    };
    EXPECT_GT(coloured(250, 140, 250 + 7 * kCellWidth, 160), 30);
    EXPECT_EQ(coloured(0, 40, image.width, 140), 0);
  }
}

TEST(AnnotatedExport, WhatCannotBeSimulatedIsOneLineAndStatusOne) {
  using testing::kRowResistor;
  const struct {
    const char* name;
    Page page;
    std::string err;  // after the directory's name
  } cases[] = {
      {"a check error",
       testing::drawing_of(
           {{kRowResistor, "R1 1k", "A", "GND"}, {kRowResistor, "R2 2k", "A", "GND"}}, {"   ---"}),
       ": the check found errors\n"},
      {"no ground",
       testing::drawing_of({{kRowResistor, "R1 1k", "A", "B"}, {kRowResistor, "R2 1k", "A", "B"}}),
       ": the circuit has no ground: draw the ground symbol (G of the second set, Tab) or label "
       "a net GND, VSS or 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchDir dir;
    ASSERT_EQ(save_pair(c.page, dir.path()), PairWrite::kDone);
    const std::string out = dir.path() + "/out.svg";
    const auto r = run_traxelon({"export", "--format=svg", "--annotate", "-o", out, dir.path()});
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    const std::string last = "traxelon: cannot annotate '" + dir.path() + "'" + c.err;
    ASSERT_GE(r.err.size(), last.size());
    EXPECT_EQ(r.err.substr(r.err.size() - last.size()), last) << r.err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

}  // namespace
}  // namespace traxelon
