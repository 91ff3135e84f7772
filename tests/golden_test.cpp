// Every example pair exported in every format by the built program, twice, against the expected
// files under tests/golden/ (TRAXELON_UPDATE_EXPECTED=1 writes them afresh). Each SVG is checked
// by xmllint and rendered by rsvg-convert, and a few pixels of the renderings are looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "examples.h"
#include "export/svg_symbols.h"
#include "files_util.h"
#include "png_image.h"
#include "program.h"
#include "scratch_dir.h"

namespace traxelon {
namespace {

namespace fs = std::filesystem;
using testing::Example;
using testing::run_program;
using testing::run_traxelon;

struct Format {
  const char* file;  // the expected file's name
  std::vector<std::string> options;
};

const Format kFormats[] = {
    {"text.txt", {}},
    {"unicode.txt", {"--format=unicode"}},
    {"markdown.md", {"--format=markdown"}},
    {"paper.svg", {"--format=svg"}},
    {"screen.svg", {"--format=svg", "--theme=screen"}},
};

fs::path expected_path(const Example& example, const Format& format) {
  return testing::source_path("tests/golden/" + example.name) / format.file;
}

class Golden : public ::testing::TestWithParam<Example> {};

TEST_P(Golden, EveryFormatIsTheExpectedFile) {
  const Example& example = GetParam();
  for (const Format& format : kFormats) {
    std::vector<std::string> args = {"export"};
    args.insert(args.end(), format.options.begin(), format.options.end());
    args.push_back(testing::source_path(example.directory).string());
    const auto run = run_traxelon(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    // Another process (its memory laid out anew) writes the same bytes, also while the expected
    // files are written afresh.
    EXPECT_EQ(run_traxelon(args).out, run.out) << format.file;
    const fs::path expected = expected_path(example, format);
    if (testing::updating_expected()) {
      fs::create_directories(expected.parent_path());
      testing::write_bytes(expected, run.out);
    }
    EXPECT_EQ(run.out, testing::read_bytes(expected)) << expected;
  }
}

TEST_P(Golden, EverySvgIsValidAndRendersWithoutAWord) {
  testing::ScratchDir scratch;
  for (const char* svg : {"paper.svg", "screen.svg"}) {
    const fs::path file = testing::source_path("tests/golden/" + GetParam().name) / svg;
    const auto lint = run_program({"/usr/bin/xmllint", "--noout", file.string()});
    EXPECT_EQ(lint.status, 0) << lint.err;
    EXPECT_TRUE(lint.err.empty()) << lint.err;
    const std::string png = scratch.path() + "/out.png";
    const auto render = run_program({"/usr/bin/rsvg-convert", "-o", png, file.string()});
    EXPECT_EQ(render.status, 0) << render.err;
    EXPECT_TRUE(render.err.empty()) << render.err;
    EXPECT_GT(testing::read_png(png).width, 0) << svg;
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, Golden, ::testing::ValuesIn(testing::examples()),
                         [](const auto& info) { return info.param.name; });

TEST(Golden, TheReadmeShowsTheExampleAsExportedNow) {
  EXPECT_EQ(testing::read_bytes(testing::source_path("examples/traxelon.svg")),
            testing::read_bytes(testing::source_path("tests/golden/stage/paper.svg")));
}

// A pixel of the rendering: `col` and `row` a cell of the drawing (row 1 the text file's top
// line), `dx` and `dy` pixels from that cell's centre.
struct Probe {
  const char* what;
  int col, row;
  double dx, dy;
  bool ink;  // drawn, or the background
};

// Renders both themes of the example's SVG and looks at each probe.
void expect_rendering(const Example& example, const std::vector<Probe>& probes) {
  // The picture starts a cell left of the drawing's first column and above its first line.
  const std::string text =
      testing::read_bytes(testing::source_path(example.directory) / "traxelon.txt");
  int first_row = 0, first_col = 75;
  for (int row = 24; row >= 1; --row) {
    const std::string line = text.substr(static_cast<size_t>(row - 1) * 77, 75);
    if (const size_t at = line.find_first_not_of(' '); at != std::string::npos) {
      first_row = row;
      first_col = std::min(first_col, static_cast<int>(at));
    }
  }
  ASSERT_GT(first_row, 0);
  const int origin_col = first_col - 1, origin_row = first_row - 1;

  testing::ScratchDir scratch;
  struct Theme {
    const char* svg;
    testing::Rgb ink, background;
  } themes[] = {{"paper.svg", {0, 0, 0}, {255, 255, 255}},
                {"screen.svg", {255, 255, 85}, {0, 0, 170}}};
  for (const Theme& theme : themes) {
    const std::string png = scratch.path() + "/" + theme.svg + ".png";
    const auto render = run_program(
        {"/usr/bin/rsvg-convert", "-o", png,
         testing::source_path("tests/golden/" + example.name).string() + "/" + theme.svg});
    ASSERT_EQ(render.status, 0) << render.err;
    const testing::Image image = testing::read_png(png);
    ASSERT_GT(image.width, 0);
    for (const Probe& p : probes) {
      const int x = static_cast<int>((p.col - origin_col) * kCellWidth + kCellWidth / 2.0 + p.dx);
      const int y = static_cast<int>((p.row - origin_row) * kCellHeight + kCellHeight / 2.0 + p.dy);
      const testing::Rgb c = image.at(x, y);
      auto distance = [&](const testing::Rgb& to) {
        return std::abs(c.r - to.r) + std::abs(c.g - to.g) + std::abs(c.b - to.b);
      };
      const bool ink = distance(theme.ink) < distance(theme.background);
      EXPECT_EQ(ink, p.ink) << theme.svg << ": " << p.what << " at " << x << ", " << y << " is "
                            << c.r << " " << c.g << " " << c.b;
    }
  }
}

TEST(GoldenRendering, ShowsTheStageAsASchematic) {
  // In examples/: a resistor upright with its reference point at (26, 3), its zig-zag over rows
  // 6..8; the input wire on row 12; a capacitor at (8, 12), its plates in columns 14 and 16.
  expect_rendering(testing::examples()[0],
                   {
                       {"the zig-zag's first peak, to the left", 26, 6, -4, -5, true},
                       {"right of that peak", 26, 6, 4, -5, false},
                       {"the next peak, to the right", 26, 6, 4, 5, true},
                       {"left of it", 26, 6, -4, 5, false},
                       {"a wire across", 23, 12, 0, 0, true},
                       {"a wire upright", 36, 7, 0, 0, true},
                       {"the wire's ends at a T", 26, 12, 0, -9, true},
                       {"the gap between the plates", 15, 12, 0, 0, false},
                       {"a plate", 14, 12, 0, -6, true},
                       {"the background", 5, 5, 0, 0, false},
                   });
}

TEST(GoldenRendering, ShowsTheSecondSetInItsStandardForms) {
  // In examples/second-set: a DC source with its reference point at (4, 1), its circle around
  // the middle of rows 5 and 6, and its ground at (4, 10); a switch at (6, 2); a current source
  // at (37, 5); a transformer at (20, 11); an N-channel MOSFET at (56, 16).
  const Example& example = testing::examples()[3];
  ASSERT_EQ(example.directory, "examples/second-set");
  expect_rendering(example, {
                                {"the DC source's circle", 4, 5, 22, 10, true},
                                {"inside it", 4, 5, -12, 10, false},
                                {"its plus sign", 4, 5, 0, 0, true},
                                {"the ground's widest bar", 4, 13, -14, 0, true},
                                {"past its end", 4, 13, 19, 0, false},
                                {"the next bar", 4, 13, 6, 10, true},
                                {"past that one's end", 4, 13, 14, 10, false},
                                {"the switch's blade", 13, 2, 0, -9, true},
                                {"under the blade", 13, 2, 0, 3, false},
                                {"the current source's arrow", 37, 10, 0, -4, true},
                                {"beside the arrow", 37, 10, 8, -4, false},
                                {"the transformer's core", 21, 14, 3, 0, true},
                                {"between core and winding", 21, 14, 0, 0, false},
                                {"the MOSFET's gate", 58, 16, 6, 0, true},
                                {"between gate and channel", 59, 16, 0, 0, false},
                            });
}

}  // namespace
}  // namespace traxelon
