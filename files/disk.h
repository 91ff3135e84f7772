// The file-system calls the schematic files are read and written with. They all go through one
// Disk, so that a test can put in place a Disk that fails a chosen call (a short write, a failing
// close) without a full disk or a broken device.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace traxelon {

// Each call behaves like the system call of the same name: -1 and errno on failure. A relative
// path in the *at calls starts at the directory open as `dir` (AT_FDCWD: the current one).
class Disk {
 public:
  virtual ~Disk() = default;

  virtual int openat(int dir, const char* path, int flags, mode_t mode = 0);
  virtual ssize_t read(int fd, void* buf, size_t count);
  virtual ssize_t write(int fd, const void* buf, size_t count);
  virtual int fsync(int fd);
  virtual int close(int fd);
  virtual int fstat(int fd, struct stat* st);
  // `flags`: 0 or AT_SYMLINK_NOFOLLOW.
  virtual int fstatat(int dir, const char* path, struct stat* st, int flags);
  virtual int fchmod(int fd, mode_t mode);
  virtual int fchown(int fd, uid_t owner, gid_t group);
  virtual int renameat(int from_dir, const char* from, int to_dir, const char* to);
  virtual int linkat(int from_dir, const char* from, int to_dir, const char* to);
  // `flags`: 0, or AT_REMOVEDIR for a directory.
  virtual int unlinkat(int dir, const char* path, int flags);
  virtual int mkdirat(int dir, const char* path, mode_t mode);
  virtual int ftruncate(int fd, off_t length);
  virtual int flock(int fd, int operation);
  // What the symbolic link `path` holds (its target as written); empty and errno on failure.
  virtual std::string readlinkat(int dir, const char* path);
  // The names in the directory open as `dir`, "." and ".." left out; errno set (0 when it went
  // well).
  virtual std::vector<std::string> list(int dir);
  // The file `path` names once every symbolic link is followed; empty when that file does not
  // exist.
  virtual std::string resolve(const char* path);

  // The same calls by path, from the current directory.
  int open(const char* path, int flags, mode_t mode = 0) {
    return openat(AT_FDCWD, path, flags, mode);
  }
  int lstat(const char* path, struct stat* st) {
    return fstatat(AT_FDCWD, path, st, AT_SYMLINK_NOFOLLOW);
  }
  int rename(const char* from, const char* to) { return renameat(AT_FDCWD, from, AT_FDCWD, to); }
  int link(const char* from, const char* to) { return linkat(AT_FDCWD, from, AT_FDCWD, to); }
  int unlink(const char* path) { return unlinkat(AT_FDCWD, path, 0); }
  int mkdir(const char* path, mode_t mode) { return mkdirat(AT_FDCWD, path, mode); }
  int rmdir(const char* path) { return unlinkat(AT_FDCWD, path, AT_REMOVEDIR); }
  std::string readlink(const char* path) { return readlinkat(AT_FDCWD, path); }
};

// The Disk in use: the real one unless a UseDisk is in effect.
Disk& disk();

// Puts `replacement` in place for the lifetime of this object.
class UseDisk {
 public:
  explicit UseDisk(Disk& replacement);
  ~UseDisk();
  UseDisk(const UseDisk&) = delete;
  UseDisk& operator=(const UseDisk&) = delete;

 private:
  Disk* previous_;
};

}  // namespace traxelon
