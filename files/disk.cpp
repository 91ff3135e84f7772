/*
 * Hands each file-system call on to the operating system. Callers reach the calls through one
 * shared pointer, which starts at the real object; a UseDisk redirects it and puts the earlier
 * value back when it ends.
 */
#include "files/disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace traxelon {

namespace {

Disk real_disk;
Disk* current = &real_disk;

}  // namespace

int Disk::openat(int dir, const char* path, int flags, mode_t mode) {
  return ::openat(dir, path, flags, mode);
}
ssize_t Disk::read(int fd, void* buf, size_t count) {
  return ::read(fd, buf, count);
}
ssize_t Disk::write(int fd, const void* buf, size_t count) {
  return ::write(fd, buf, count);
}
int Disk::fsync(int fd) {
  return ::fsync(fd);
}
int Disk::close(int fd) {
  return ::close(fd);
}
int Disk::fstat(int fd, struct stat* st) {
  return ::fstat(fd, st);
}
int Disk::fstatat(int dir, const char* path, struct stat* st, int flags) {
  return ::fstatat(dir, path, st, flags);
}
int Disk::fchmod(int fd, mode_t mode) {
  return ::fchmod(fd, mode);
}
int Disk::fchown(int fd, uid_t owner, gid_t group) {
  return ::fchown(fd, owner, group);
}
int Disk::renameat(int from_dir, const char* from, int to_dir, const char* to) {
  return ::renameat(from_dir, from, to_dir, to);
}
int Disk::linkat(int from_dir, const char* from, int to_dir, const char* to) {
  // With flags 0, a symbolic link given as `from` is itself linked, not its target.
  return ::linkat(from_dir, from, to_dir, to, 0);
}
int Disk::unlinkat(int dir, const char* path, int flags) {
  return ::unlinkat(dir, path, flags);
}
int Disk::mkdirat(int dir, const char* path, mode_t mode) {
  return ::mkdirat(dir, path, mode);
}
int Disk::ftruncate(int fd, off_t length) {
  return ::ftruncate(fd, length);
}
int Disk::flock(int fd, int operation) {
  return ::flock(fd, operation);
}

std::string Disk::readlinkat(int dir, const char* path) {
  char target[PATH_MAX];
  const ssize_t n = ::readlinkat(dir, path, target, sizeof target);
  if (n < 0) return {};
  // readlinkat cuts a long target without an error, so a full buffer may hold only part of it.
  if (static_cast<size_t>(n) == sizeof target) {
    errno = ENAMETOOLONG;
    return {};
  }
  return std::string(target, static_cast<size_t>(n));
}

std::vector<std::string> Disk::list(int dir) {
  std::vector<std::string> names;
  // fdopendir takes over its descriptor, so it gets a duplicate and `dir` stays open. The two
  // share one read position, hence the rewind: a second listing would otherwise start where the
  // first ended.
  const int own = ::fcntl(dir, F_DUPFD_CLOEXEC, 0);  // closedir closes it
  DIR* listing = own >= 0 ? ::fdopendir(own) : nullptr;
  if (listing == nullptr) {
    if (own >= 0) ::close(own);
    return names;
  }
  ::rewinddir(listing);
  // readdir returns null both at the end and on failure; only errno, cleared beforehand, tells
  // them apart.
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  // Kept aside because closedir may change errno.
  const int error = errno;
  ::closedir(listing);
  errno = error;
  return names;
}

std::string Disk::resolve(const char* path) {
  char resolved[PATH_MAX];
  if (::realpath(path, resolved) == nullptr) return {};
  return resolved;
}

Disk& disk() {
  return *current;
}

// Replacements can nest if they end in reverse order, as each restores the Disk it found.
// `replacement` is held by address and has to outlive this object.
UseDisk::UseDisk(Disk& replacement) : previous_(current) {
  current = &replacement;
}

UseDisk::~UseDisk() {
  current = previous_;
}

}  // namespace traxelon
