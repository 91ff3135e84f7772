// A Save that the file size limit stops: the write fails with an error (SIGXFSZ is ignored),
// the editor says so and ends as a failed Save does, the terminal comes back exactly, and the
// pair saved before is left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files_util.h"
#include "menu_bar.h"
#include "tmux.h"

namespace traxelon::testing {
namespace {

namespace fs = std::filesystem;

TEST(SaveLimit, UnderUlimitF1TheErrorIsReportedAndTheOldPairStays) {
  TMUX_REQUIRED();
  ScratchDir pair_dir, records;
  const fs::path dir = pair_dir.path(), log = records.path();
  const std::string old_text = "an old picture\r\n", old_data(4000, '\xff');
  std::ofstream(dir / "traxelon.txt", std::ios::binary) << old_text;
  std::ofstream(dir / "traxelon.dat", std::ios::binary) << old_data;
  // One block (512 or 1024 bytes, by the shell) is less than the 1848 bytes of the text file.
  Tmux t({.command = {"sh", "-c",
                      "stty -g > \"$1/before\"; ulimit -f 1; \"$0\"; echo \"ended $?\"; "
                      "stty -g > \"$1/after\"; exec sleep 60",
                      TRAXELON_BINARY, log.string()},
          .cwd = dir.string()});
  ASSERT_TRUE(t.ready());
  t.click(kSaveZone, 0);
  ASSERT_TRUE(t.wait_for_anywhere("ended 1"));
  EXPECT_TRUE(t.wait_for_anywhere("Error writing to file"));
  ASSERT_TRUE(t.wait_until([&] { return !read_bytes(log / "after").empty(); }));
  EXPECT_EQ(t.format("#{mouse_all_flag}#{mouse_sgr_flag}#{mouse_any_flag}#{alternate_on}"), "0000");
  EXPECT_EQ(read_bytes(log / "before"), read_bytes(log / "after"));
  EXPECT_EQ(read_bytes(dir / "traxelon.txt"), old_text);
  EXPECT_EQ(read_bytes(dir / "traxelon.dat"), old_data);
}

}  // namespace
}  // namespace traxelon::testing
