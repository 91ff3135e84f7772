// Export as text, then import: each example comes back as the same pair moved up past its blank
// lines at the top, which the text leaves out (a code 0 cell, which the text shows as a blank, as
// a blank), and its symbols can be taken up and moved in the editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "examples.h"
#include "files/schematic.h"
#include "files_util.h"
#include "harness.h"
#include "menu_bar.h"
#include "program.h"
#include "scratch_dir.h"
#include "sheet_fixture.h"
#include "wiring/components.h"

namespace traxelon {
namespace {

namespace fs = std::filesystem;
using testing::Example;
using testing::kLoadZone;
using testing::Session;

class RoundTrip : public ::testing::TestWithParam<Example> {};

TEST_P(RoundTrip, TextExportImportsAsTheSamePair) {
  testing::ScratchDir scratch;
  const fs::path dir = scratch.path(), source = testing::source_path(GetParam().directory);
  auto run = testing::run_traxelon(
      {"export", "--output=" + (dir / "drawing.txt").string(), source.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  run = testing::run_traxelon(
      {"import", "--output-dir=" + dir.string(), (dir / "drawing.txt").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.err.empty()) << run.err;

  // The pair moved up past its blank lines at the top.
  Page page;
  init_page(page);
  ASSERT_TRUE(read_pair(page, source.string()).data);
  page = testing::moved_up_past_blank_lines(page);
  std::string picture = picture_bytes(page);
  for (char& ch : picture)
    if (ch == 0) ch = ' ';
  EXPECT_EQ(testing::read_bytes(dir / "traxelon.txt"), picture);
  EXPECT_EQ(testing::read_bytes(dir / "traxelon.dat"), anchor_bytes(page));
}

TEST_P(RoundTrip, UnicodeExportImportsWithTheSameSymbols) {
  // Its wires and leads come back as -, | and + (a corner as +), its symbols where they were.
  testing::ScratchDir scratch;
  const fs::path dir = scratch.path(), source = testing::source_path(GetParam().directory);
  auto run = testing::run_traxelon({"export", "--format=unicode",
                                    "--output=" + (dir / "drawing.txt").string(), source.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  run = testing::run_traxelon(
      {"import", "--output-dir=" + dir.string(), (dir / "drawing.txt").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  Page page;
  init_page(page);
  ASSERT_TRUE(read_pair(page, source.string()).data);
  Page imported;
  init_page(imported);
  ASSERT_TRUE(read_pair(imported, dir.string()).data);
  // Moved up past the blank lines the export leaves out.
  EXPECT_EQ(wiring::components_of(imported),
            wiring::components_of(testing::moved_up_past_blank_lines(page)));
}

TEST_P(RoundTrip, ImportedSymbolsAreTakenUpAndMoved) {
  testing::ScratchDir scratch;
  const fs::path dir = scratch.path(), source = testing::source_path(GetParam().directory);
  ASSERT_EQ(testing::run_traxelon({"export", "-o", (dir / "drawing.txt").string(), source.string()})
                .status,
            0);
  ASSERT_EQ(
      testing::run_traxelon({"import", "-d", dir.string(), (dir / "drawing.txt").string()}).status,
      0);
  scratch.enter();

  Session loaded;
  loaded.click(kLoadZone, 0).run();
  int moved = 0;
  for (const wiring::Placement& p : wiring::components_of(loaded.page())) {
    SCOPED_TRACE("record " + std::to_string(p.record) + " at " + std::to_string(p.col) + ", " +
                 std::to_string(p.row));
    Session held;
    held.click(kLoadZone, 0).click(p.col, p.row).run();
    EXPECT_EQ(held.page().pick, 2);
    EXPECT_EQ(held.page().occupied[cell_position(p.col, p.row)], kNoAnchor);
    EXPECT_FALSE(wiring::symbol_appears(held.page(), p.record, p.col, p.row));

    // Put down a row lower, or higher where lower leaves the sheet.
    bool fits = p.row < 24;
    wiring::for_each_symbol_cell(p.record, p.col, p.row + 1, [&](int c, int r, uint8_t) {
      fits = fits && wiring::in_sheet(c, r);
    });
    const int to = fits ? p.row + 1 : p.row - 1;
    Session s;
    s.click(kLoadZone, 0).click(p.col, p.row).click(p.col, to).run();
    EXPECT_TRUE(wiring::symbol_appears(s.page(), p.record, p.col, to));
    EXPECT_EQ(s.page().occupied[cell_position(p.col, to)], p.record);
    ++moved;
  }
  EXPECT_GE(moved, 3);
}

INSTANTIATE_TEST_SUITE_P(Examples, RoundTrip, ::testing::ValuesIn(testing::examples()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace traxelon
