// The safe writer of an output file: the old file whole until the new one is complete, its mode
// kept, links followed, devices written in place, and nothing left beside it on failure.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "files/output.h"
#include "fuzz/memory_disk.h"

namespace traxelon {
namespace {

using testing::MemoryDisk;

mode_t mode_of(MemoryDisk& disk, const char* path) {
  struct stat st {};
  return disk.lstat(path, &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(OutputFile, ReplacesAFileWholeAndKeepsItsMode) {
  MemoryDisk disk;
  disk.set_umask(022);
  UseDisk use(disk);
  EXPECT_EQ(write_output_file("/new.svg", "<svg/>"), 0);
  EXPECT_EQ(disk.get("/new.svg"), "<svg/>");
  EXPECT_EQ(mode_of(disk, "/new.svg"), 0644u);

  ASSERT_TRUE(disk.put("/old.txt", "old", 0600));
  EXPECT_EQ(write_output_file("/old.txt", "new"), 0);
  EXPECT_EQ(disk.get("/old.txt"), "new");
  EXPECT_EQ(mode_of(disk, "/old.txt"), 0600u);
  EXPECT_EQ(disk.names("/"), (std::vector<std::string>{"new.svg", "old.txt"}));
}

TEST(OutputFile, FollowsALinkAndRefusesWhatItMustNotReplace) {
  MemoryDisk disk;
  UseDisk use(disk);
  ASSERT_TRUE(disk.mkdir("/docs", 0777) == 0 && disk.put("/docs/real.md", "old"));
  ASSERT_TRUE(disk.symlink("/docs/real.md", "/link.md"));
  EXPECT_EQ(write_output_file("/link.md", "new"), 0);
  EXPECT_EQ(disk.get("/docs/real.md"), "new");
  struct stat st {};
  ASSERT_EQ(disk.lstat("/link.md", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // A link to a file not made yet makes that file, and stays a link, as a plain write would.
  ASSERT_TRUE(disk.symlink("/docs/new.md", "/ahead.md"));
  EXPECT_EQ(write_output_file("/ahead.md", "first"), 0);
  EXPECT_EQ(disk.get("/docs/new.md"), "first");
  ASSERT_EQ(disk.lstat("/ahead.md", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));

  EXPECT_EQ(write_output_file("/docs", "x"), EISDIR);
  ASSERT_TRUE(disk.put("/locked.txt", "keep", 0444));
  EXPECT_EQ(write_output_file("/locked.txt", "x"), EACCES);  // though the directory would allow
  EXPECT_EQ(disk.get("/locked.txt"), "keep");
  EXPECT_EQ(write_output_file("/nowhere/out.txt", "x"), ENOENT);
}

// Fails every write after the first `allowed` bytes with ENOSPC.
class FullDisk : public MemoryDisk {
 public:
  ssize_t write(int fd, const void* buf, size_t count) override {
    if (count > allowed) {
      errno = ENOSPC;
      return -1;
    }
    allowed -= count;
    return MemoryDisk::write(fd, buf, count);
  }
  size_t allowed = 0;
};

TEST(OutputFile, AFailedWriteLeavesTheOldFileAndNothingElse) {
  FullDisk disk;
  UseDisk use(disk);
  ASSERT_TRUE(disk.put("/out.txt", "old"));
  EXPECT_EQ(write_output_file("/out.txt", "a longer new text"), ENOSPC);
  EXPECT_EQ(disk.get("/out.txt"), "old");
  EXPECT_EQ(disk.names("/"), std::vector<std::string>{"out.txt"});
  EXPECT_EQ(disk.open_descriptors(), 0u);
}

TEST(OutputFile, WritesADeviceInPlace) {
  EXPECT_EQ(write_output_file("/dev/null", "anything"), 0);
  EXPECT_EQ(write_output_file("/dev/full", "anything"), ENOSPC);
}

}  // namespace
}  // namespace traxelon
