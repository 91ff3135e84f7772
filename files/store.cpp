/*
 * Does the low-level file work for the schematic pair through disk(), with errno carrying the
 * reason for a failure. Reads go through read_regular, which opens the file, checks its type and
 * hands over chunks; writes go through write_all and finish in close_written, so that the first
 * failure survives the close. Both find_target lookups turn a name into a Target, whose error and
 * refused fields have to be checked before its path is used. same_file then compares two such
 * targets, by inode when they exist and by directory and name when neither does.
 */
#include "files/store.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "files/disk.h"
#include "files/pair_directory.h"

namespace traxelon {

namespace {

constexpr int kMostLinks = 40;  // as the system follows them

// Opens regular file `name` for reading; -1 with errno (EINVAL: it is not a regular file).
int open_regular(int dir, const char* name, int flags) {
  Disk& d = disk();
  // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer, and is then refused.
  const int fd = d.openat(dir, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags);
  if (fd < 0) return -1;
  struct stat st {};
  int error = 0;
  if (d.fstat(fd, &st) != 0)
    error = errno;
  else if (!S_ISREG(st.st_mode))
    error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  if (error == 0) return fd;
  d.close(fd);
  // close may change errno, so the reason is put back after it.
  errno = error;
  return -1;
}

bool read_regular(int dir, const char* name, const std::function<bool(std::string_view)>& take,
                  int flags);

// The first call seeds the state from the process id and the clock, inside a function-local
// static. Later calls only step that state and mix it, with no system call and no allocation,
// which random_suffix relies on in a signal handler.
uint64_t next_random() {
  static uint64_t state = [] {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<uint64_t>(getpid()) << 32 ^ static_cast<uint64_t>(now.tv_sec) << 20 ^
           static_cast<uint64_t>(now.tv_nsec);
  }();
  uint64_t z = (state += 0x9E3779B97F4A7C15u);  // splitmix64
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";

// The place of `path` from `dir`: its directory's identity and its last name.
bool place_of(int dir, const std::string& path, struct stat& parent, std::string& base) {
  base = base_of(path);
  // Flag 0 follows links in the directory part, so two spellings of one directory give the same
  // device and inode. The last name is not looked up and need not exist.
  return disk().fstatat(dir, directory_of(path).c_str(), &parent, 0) == 0;
}

}  // namespace

bool read_file(const char* name, const std::function<bool(std::string_view)>& take) {
  return read_regular(AT_FDCWD, name, take, 0);
}

bool read_file_at(int dir, const char* name, const std::function<bool(std::string_view)>& take) {
  return read_regular(dir, name, take, O_NOFOLLOW);
}

namespace {

bool read_regular(int dir, const char* name, const std::function<bool(std::string_view)>& take,
                  int flags) {
  Disk& d = disk();
  const int fd = open_regular(dir, name, flags);
  if (fd < 0) return false;
  int error = 0;
  char buffer[4096];
  for (;;) {
    const ssize_t n = d.read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    // An n of 0 is the end of the file and is not handed to take. A false from take also ends the
    // loop with error still 0, so stopping early counts as success.
    if (n <= 0 || !take(std::string_view(buffer, static_cast<size_t>(n)))) break;
  }
  d.close(fd);
  errno = error;
  return error == 0;
}

}  // namespace

bool read_whole(int dir, const std::string& name, size_t limit, std::string& bytes) {
  bytes.clear();
  bool too_long = false;
  const bool read = read_file_at(dir, name.c_str(), [&](std::string_view chunk) {
    // The check comes before the append, so bytes stays within limit. With limit 5000 and chunks
    // of 4096, the first is kept and the second, making 8192, stops the reading; a file of exactly
    // limit bytes is accepted.
    too_long = bytes.size() + chunk.size() > limit;
    if (!too_long) bytes.append(chunk);
    return !too_long;
  });
  if (too_long) errno = EFBIG;
  return read && !too_long;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = disk().write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno; reporting a full disk ends the loop, which would otherwise
    // make no progress.
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool overwrite_file(int dir, const std::string& path, std::string_view bytes) {
  Disk& d = disk();
  // There is no O_TRUNC here: the file is emptied only after fstat has shown that it is a regular
  // one. O_NONBLOCK keeps the open of a FIFO from waiting for a reader.
  const int fd =
      d.openat(dir, path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = d.fstat(fd, &st) == 0;
  if (ok && !S_ISREG(st.st_mode)) {
    ok = false;
    errno = EINVAL;
  }
  // The chain stops at the first step that fails, and close_written keeps that step's errno. From
  // ftruncate on the old contents are gone, so a later failure leaves the file short.
  return close_written(fd,
                       ok && d.ftruncate(fd, 0) == 0 && write_all(fd, bytes) && d.fsync(fd) == 0);
}

bool close_written(int fd, bool written) {
  const int error = errno;
  const bool closed = disk().close(fd) == 0;
  if (!written) errno = error;
  return written && closed;
}

std::string in_directory(const std::string& dir, std::string_view name) {
  if (dir.empty() || dir == ".") return std::string(name);
  return dir.back() == '/' ? dir + std::string(name) : dir + "/" + std::string(name);
}

std::string directory_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // "a/b/c" gives "a/b", "/c" gives "/" rather than an empty string, and a bare "c" gives ".".
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void sync_directory(const std::string& path, int dir) {
  Disk& d = disk();
  const int fd = d.openat(dir, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  d.fsync(fd);
  d.close(fd);
}

std::string random_suffix() {
  std::string suffix(kSuffixLength, ' ');
  random_suffix(suffix.data());
  return suffix;
}

void random_suffix(char* out) {
  uint64_t bits = next_random();
  // Takes base-36 digits from the low end: bits of 37 would give 1, 1, 0, 0, 0, 0, that is
  // "bbaaaa".
  for (size_t i = 0; i < kSuffixLength; ++i, bits /= kLetters.size())
    out[i] = kLetters[bits % kLetters.size()];
}

bool is_suffix(std::string_view text) {
  return text.size() == kSuffixLength && text.find_first_not_of(kLetters) == std::string::npos;
}

Target find_target(const std::string& name) {
  Disk& d = disk();
  Target t;
  t.name = t.path = name;
  struct stat st {};
  if (d.lstat(name.c_str(), &st) != 0) {
    // A missing name is no error: exists stays false and path stays the name, ready to be created.
    if (errno != ENOENT) t.error = errno;
    return t;
  }
  if (!S_ISLNK(st.st_mode)) {
    t.exists = true;
    t.st = st;
    return t;
  }
  const std::string resolved = d.resolve(name.c_str());
  if (!resolved.empty()) {
    t.path = resolved;
    if (d.lstat(resolved.c_str(), &t.st) != 0)
      t.error = errno;
    else
      t.exists = true;
    return t;
  }
  // A dangling link: follow it by hand to the name that is missing, which Save then creates.
  std::string at = name;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    std::string next = d.readlink(at.c_str());
    if (next.empty()) {
      t.error = errno != 0 ? errno : ENOENT;
      return t;
    }
    // A relative link counts from the directory that holds it: "a/b" pointing to "c" leads to
    // "a/c".
    if (next[0] != '/') next = in_directory(directory_of(at), next);
    if (d.lstat(next.c_str(), &st) != 0) {
      if (errno == ENOENT)
        t.path = next;
      else
        t.error = errno;
      return t;
    }
    if (!S_ISLNK(st.st_mode)) {  // something is there after all
      t.path = next;
      t.exists = true;
      t.st = st;
      return t;
    }
    at = next;
  }
  t.error = ELOOP;
  return t;
}

Target find_target(const PairDirectory& dir, const std::string& name) {
  Disk& d = disk();
  Target t;
  t.name = dir.path(name);
  std::string at = name;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat st {};
    if (d.fstatat(dir.fd(), at.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT)
        t.path = at;  // a dangling link leads here: Save creates it
      else
        t.error = errno;
      return t;
    }
    if (!S_ISLNK(st.st_mode)) {
      t.path = at;
      t.exists = true;
      t.st = st;
      return t;
    }
    // A link: followed only where no one else could have put it.
    struct stat in {};
    if (d.fstatat(dir.fd(), directory_of(at).c_str(), &in, 0) != 0) {
      t.error = errno;
      return t;
    }
    // The decision rests on the directory holding the link and on the link's owner. A refusal
    // leaves error at 0 and exists false, so refused has to be tested separately.
    if (!link_trusted(in, st.st_uid)) {
      t.path = at;
      t.refused =
          "a symbolic link of another user's in a directory others can write to; not followed";
      return t;
    }
    std::string next = d.readlinkat(dir.fd(), at.c_str());
    struct stat again {};
    if (next.empty() || d.fstatat(dir.fd(), at.c_str(), &again, AT_SYMLINK_NOFOLLOW) != 0) {
      t.error = errno != 0 ? errno : ENOENT;
      return t;
    }
    if (again.st_ino != st.st_ino || again.st_dev != st.st_dev) {
      t.error = EAGAIN;  // replaced while it was read: what it held then is not to be trusted
      return t;
    }
    at = next[0] == '/' ? next : in_directory(directory_of(at), next);
  }
  // Reached when 40 names in a row were links, as when two links point at each other.
  t.error = ELOOP;
  return t;
}

bool same_file(const Target& a, const Target& b, int dir) {
  // If only one exists they differ. Two names for one device or directory also give false, since
  // only regular files count here.
  if (a.exists || b.exists)
    return a.exists && b.exists && S_ISREG(a.st.st_mode) && a.st.st_dev == b.st.st_dev &&
           a.st.st_ino == b.st.st_ino;
  struct stat parent {};
  std::string base;
  // place_of fills parent and base from a, and same_place then tests b against them.
  return place_of(dir, a.path, parent, base) && same_place(dir, b.path, parent, base);
}

bool same_place(int dir, const std::string& path, const struct stat& in, std::string_view name) {
  struct stat parent {};
  std::string base;
  return place_of(dir, path, parent, base) && base == name && parent.st_dev == in.st_dev &&
         parent.st_ino == in.st_ino;
}

}  // namespace traxelon
