// netlist and check on a drawing that holds symbols of the menu bar's second set, which the
// circuit does not read yet: neither writes them as something else, and each is told where it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/schematic.h"
#include "files_util.h"
#include "program.h"
#include "scratch_dir.h"
#include "sheet_fixture.h"

namespace traxelon {
namespace {

using testing::run_traxelon;

TEST(UnreadSymbols, NetlistAndCheckRefuseTheDrawingAndSayWhere) {
  testing::ScratchDir scratch;
  const std::filesystem::path dir = scratch.path();
  // A resistor across a DC voltage source, its bottom grounded; and a transformer that is
  // overdrawn, which no reading takes for a symbol.
  Page page = testing::page_of({}, {{0, 10, 2}, {17, 10, 3}, {16, 10, 12}, {26, 40, 5}});
  page.map[40][8] = 'x';
  testing::write_bytes(dir / "traxelon.txt", picture_bytes(page));
  testing::write_bytes(dir / "traxelon.dat", anchor_bytes(page));

  const std::string told =
      "traxelon.txt:3:11: error: DC voltage source: netlist and check do not read this symbol "
      "yet\n"
      "traxelon.txt:12:11: error: ground: netlist and check do not read this symbol yet\n";
  auto r = run_traxelon({"check", dir.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, told);
  EXPECT_EQ(r.err, "");

  r = run_traxelon({"netlist", "-o", (dir / "out.cir").string(), dir.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  std::string complaints;
  for (size_t at = 0; at < told.size();) {
    const size_t end = told.find('\n', at) + 1;
    complaints += "traxelon: " + told.substr(at, end - at);
    at = end;
  }
  EXPECT_EQ(r.err, complaints);
  EXPECT_FALSE(std::filesystem::exists(dir / "out.cir"));
}

}  // namespace
}  // namespace traxelon
