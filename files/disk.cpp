#include "files/disk.h"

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

int Disk::open(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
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
int Disk::lstat(const char* path, struct stat* st) {
  return ::lstat(path, st);
}
int Disk::fchmod(int fd, mode_t mode) {
  return ::fchmod(fd, mode);
}
int Disk::fchown(int fd, uid_t owner, gid_t group) {
  return ::fchown(fd, owner, group);
}
int Disk::rename(const char* from, const char* to) {
  return ::rename(from, to);
}
int Disk::link(const char* from, const char* to) {
  return ::link(from, to);
}
int Disk::unlink(const char* path) {
  return ::unlink(path);
}
int Disk::mkdir(const char* path, mode_t mode) {
  return ::mkdir(path, mode);
}
int Disk::rmdir(const char* path) {
  return ::rmdir(path);
}
int Disk::ftruncate(int fd, off_t length) {
  return ::ftruncate(fd, length);
}
int Disk::flock(int fd, int operation) {
  return ::flock(fd, operation);
}

std::string Disk::readlink(const char* path) {
  char target[PATH_MAX];
  const ssize_t n = ::readlink(path, target, sizeof target);
  if (n < 0) return {};
  if (static_cast<size_t>(n) == sizeof target) {
    errno = ENAMETOOLONG;
    return {};
  }
  return std::string(target, static_cast<size_t>(n));
}

std::string Disk::resolve(const char* path) {
  char resolved[PATH_MAX];
  if (::realpath(path, resolved) == nullptr) return {};
  return resolved;
}

Disk& disk() {
  return *current;
}

UseDisk::UseDisk(Disk& replacement) : previous_(current) {
  current = &replacement;
}

UseDisk::~UseDisk() {
  current = previous_;
}

}  // namespace traxelon
