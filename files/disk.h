// The file-system calls the schematic files are read and written with. They all go through one
// Disk, so that a test can put in place a Disk that fails a chosen call (a short write, a failing
// close) without a full disk or a broken device.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace traxelon {

// Each call behaves like the system call of the same name: -1 and errno on failure.
class Disk {
 public:
  virtual ~Disk() = default;

  virtual int open(const char* path, int flags, mode_t mode = 0);
  virtual ssize_t read(int fd, void* buf, size_t count);
  virtual ssize_t write(int fd, const void* buf, size_t count);
  virtual int fsync(int fd);
  virtual int close(int fd);
  virtual int fstat(int fd, struct stat* st);
  virtual int lstat(const char* path, struct stat* st);
  virtual int fchmod(int fd, mode_t mode);
  virtual int fchown(int fd, uid_t owner, gid_t group);
  virtual int rename(const char* from, const char* to);
  virtual int link(const char* from, const char* to);
  virtual int unlink(const char* path);
  virtual int mkdir(const char* path, mode_t mode);
  virtual int rmdir(const char* path);
  virtual int ftruncate(int fd, off_t length);
  virtual int flock(int fd, int operation);
  // What the symbolic link `path` holds (its target as written); empty and errno on failure.
  virtual std::string readlink(const char* path);
  // The file `path` names once every symbolic link is followed; empty when that file does not
  // exist.
  virtual std::string resolve(const char* path);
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
