// Ctrl+S in a real terminal: it arrives as its code (not as flow control), writes the pair and
// says so on the menu bar, and the editor goes on; Quit afterwards leaves the last saved pair.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files_util.h"
#include "menu_bar.h"
#include "tmux.h"

namespace traxelon {
namespace {

using testing::kQuitZone;
using testing::read_bytes;
using testing::ScratchDir;
using testing::Tmux;
using testing::TmuxOptions;

TEST(SaveKeyE2e, DrawSaveDrawSaveQuitLeavesTheSecondStateAndThePairOfTheStartAsBackup) {
  TMUX_REQUIRED();
  ScratchDir scratch;
  const std::string text = scratch.path() + "/traxelon.txt";
  const std::string at_start = testing::text_file({{2, "  the pair as it was"}});
  testing::write_bytes(text, at_start);
  testing::write_bytes(scratch.path() + "/traxelon.dat", std::string(4000, '\xff'));
  Tmux t(TmuxOptions{.cwd = scratch.path()});
  ASSERT_TRUE(t.ready());
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(2, 2, 6) == "the pa"; }));

  t.click(10, 5);
  t.send("ab");
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(10, 5, 2) == "ab"; }));
  t.send("\x13");
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(51, 0, 5) == "Saved"; }));
  EXPECT_EQ(read_bytes(text).substr(4 * 77 + 10, 2), "ab");

  // Typing takes the message away at once and goes on where the cursor was.
  t.send("cd");
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(10, 5, 4) == "abcd"; }));
  EXPECT_EQ(t.capture().text(51, 0, 4), "Save");
  t.send("\x13");
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(51, 0, 5) == "Saved"; }));
  // About two seconds later the menu bar is back by itself.
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(51, 0, 4) == "Save"; },
                           std::chrono::milliseconds(5000)));

  t.click(kQuitZone, 0);
  EXPECT_EQ(t.wait_exit(), 1);
  const std::string saved = read_bytes(text);
  ASSERT_EQ(saved.size(), 1848u);
  EXPECT_EQ(saved.substr(4 * 77 + 10, 4), "abcd");
  EXPECT_EQ(saved.substr(77, 22), "  the pair as it was  ");
  EXPECT_EQ(read_bytes(scratch.path() + "/traxelon.txt~"), at_start);
  EXPECT_EQ(read_bytes(scratch.path() + "/traxelon.dat~"), std::string(4000, '\xff'));
  EXPECT_FALSE(std::filesystem::exists(scratch.path() + "/traxelon-recovered-1"));
}

// Column 77 shows on the screen, but the text file keeps columns 0..74 only: Ctrl+S says so.
TEST(SaveKeyE2e, TextInColumn77IsSavedWithTheWordThatItIsNotKept) {
  TMUX_REQUIRED();
  ScratchDir scratch;
  Tmux t(TmuxOptions{.cwd = scratch.path()});
  ASSERT_TRUE(t.ready());
  t.click(77, 5);
  t.send("ab");
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(77, 5, 2) == "ab"; }));
  t.send("\x13");
  ASSERT_TRUE(
      t.wait_until([&] { return t.capture().text(51, 0, 29) == "Saved; columns 75-79 not kept"; }));
  EXPECT_EQ(read_bytes(scratch.path() + "/traxelon.txt"), testing::text_file({}));
  t.click(kQuitZone, 0);
  EXPECT_EQ(t.wait_exit(), 1);
}

// What Ctrl+S saved is on disk: an ending that loses nothing more keeps no recovery copy.
TEST(SaveKeyE2e, CtrlCAfterCtrlSKeepsNoRecoveryCopy) {
  TMUX_REQUIRED();
  ScratchDir scratch;
  Tmux t(TmuxOptions{.cwd = scratch.path()});
  ASSERT_TRUE(t.ready());
  t.click(10, 5);
  t.send("ab\x13");
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(51, 0, 5) == "Saved"; }));
  t.send("\x03");
  t.wait_exit();
  EXPECT_TRUE(std::filesystem::exists(scratch.path() + "/traxelon.txt"));
  EXPECT_FALSE(std::filesystem::exists(scratch.path() + "/traxelon-recovered-1"));
}

}  // namespace
}  // namespace traxelon
