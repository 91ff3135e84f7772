// What the painter and the give-back take from terminfo.
#include "display/terminal_info.h"

#include <gtest/gtest.h>

namespace traxelon {
namespace {

TEST(TerminalInfo, TheWindowTitleIsNeitherPushedNorPopped) {
  // xterm's entry pushes the title on entering the alternate screen and pops it on leaving;
  // the editor never sets a title, so both go, and the rest of each sequence stays.
  std::optional<TerminalInfo> xterm = lookup_terminal("xterm-256color");
  ASSERT_TRUE(xterm);
  EXPECT_EQ(xterm->caps.smcup, "\x1b[?1049h");
  EXPECT_EQ(xterm->caps.rmcup, "\x1b[?1049l");
  std::optional<TerminalInfo> tmux = lookup_terminal("tmux-256color");
  ASSERT_TRUE(tmux);
  EXPECT_EQ(tmux->caps.smcup, "\x1b[?1049h");
  EXPECT_EQ(tmux->caps.rmcup, "\x1b[?1049l");
}

}  // namespace
}  // namespace traxelon
