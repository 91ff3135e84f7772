// The command line in a real terminal: the editor started on a directory works there as if
// started inside it, and a usage error never takes the terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files_util.h"
#include "menu_bar.h"
#include "tmux.h"

namespace traxelon {
namespace {

namespace fs = std::filesystem;
using testing::kLoadZone;
using testing::kSaveZone;
using testing::Tmux;
using testing::TmuxOptions;

TEST(CommandLineE2e, TheEditorLoadsAndSavesInTheDirectoryItIsGiven) {
  TMUX_REQUIRED();
  testing::ScratchDir elsewhere, drawing;
  const fs::path dir = drawing.path();
  const std::string text = testing::text_file({{3, "  loaded here"}});
  testing::write_bytes(dir / "traxelon.txt", text);

  Tmux t(TmuxOptions{.command = {TRAXELON_BINARY, dir.string()}, .cwd = elsewhere.path()});
  ASSERT_TRUE(t.ready());
  t.click(kLoadZone, 0);
  ASSERT_TRUE(t.wait_for_text(3, "  loaded here"));
  t.click(kSaveZone, 0);
  EXPECT_EQ(t.wait_exit(), 1);
  EXPECT_EQ(testing::read_bytes(dir / "traxelon.txt"), text);
  EXPECT_EQ(fs::file_size(dir / "traxelon.dat"), 4000u);
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

TEST(CommandLineE2e, AUsageErrorLeavesTheTerminalAlone) {
  TMUX_REQUIRED();
  testing::ScratchDir scratch;
  Tmux t(TmuxOptions{.command = {TRAXELON_BINARY, "no-such-directory"}, .cwd = scratch.path()});
  EXPECT_EQ(t.wait_exit(), 2);
  EXPECT_TRUE(t.wait_for_anywhere("traxelon: cannot edit in 'no-such-directory': No such file"));
  EXPECT_EQ(t.format("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}"), "000");
}

}  // namespace
}  // namespace traxelon
