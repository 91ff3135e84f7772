#include "files/store.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "files/disk.h"

namespace traxelon {

namespace {

// One file of the pair on its way to disk.
struct Slot {
  std::string path;  // the file to end up with: the name, or where its symbolic link leads
  std::string temp;  // the new file beside it, renamed over `path` at the end; empty in place
  bool existed = false;
  int fd = -1;
};

std::string directory_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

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

// A name beside `path` for a file that does not exist yet: ".NAME." and six random characters.
std::string name_beside(const std::string& path) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  uint64_t bits = next_random();
  std::string name = directory_of(path) + "/." + base_of(path) + ".";
  for (int i = 0; i < 6; ++i, bits /= 36) name += kLetters[bits % 36];
  return name;
}

constexpr int kNameAttempts = 100;

void discard(Slot& slot) {
  Disk& d = disk();
  if (slot.fd >= 0) d.close(slot.fd);
  slot.fd = -1;
  if (!slot.temp.empty()) d.unlink(slot.temp.c_str());
  slot.temp.clear();
}

// Gets `slot` ready for writing `name`; false when the file could not have been opened for
// writing (a directory, a read-only file, a directory in which no file can be made).
bool open_slot(Slot& slot, const char* name) {
  Disk& d = disk();
  slot.path = name;
  struct stat st {};
  if (d.lstat(name, &st) == 0) {
    slot.existed = true;
    if (S_ISLNK(st.st_mode)) {
      const std::string target = d.resolve(name);
      if (target.empty()) {
        slot.existed = false;  // a dangling link: the new file takes its place
      } else {
        slot.path = target;
        if (d.lstat(target.c_str(), &st) != 0) return false;
      }
    }
  } else if (errno != ENOENT) {
    return false;
  }

  if (slot.existed) {
    if (S_ISDIR(st.st_mode)) return false;
    if (!S_ISREG(st.st_mode)) {
      slot.fd = d.open(slot.path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
      return slot.fd >= 0;
    }
    // The file must be writable as it stands, as if it were to be written over in place.
    const int probe = d.open(slot.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (probe < 0) return false;
    d.close(probe);
  }

  for (int attempt = 0; attempt < kNameAttempts && slot.fd < 0; ++attempt) {
    slot.temp = name_beside(slot.path);
    slot.fd = d.open(slot.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (slot.fd < 0 && errno != EEXIST) break;
  }
  if (slot.fd < 0) {
    slot.temp.clear();
    return false;
  }
  if (slot.existed) {
    d.fchown(slot.fd, st.st_uid, st.st_gid);  // as far as we may; the mode matters more
    if (d.fchmod(slot.fd, st.st_mode & 07777) != 0) {
      discard(slot);
      return false;
    }
  }
  return true;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = disk().write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Flushes a new file to disk and closes it; true when all of it is there.
bool finish(Slot& slot) {
  Disk& d = disk();
  bool ok = slot.temp.empty() || d.fsync(slot.fd) == 0;
  if (d.close(slot.fd) != 0) ok = false;
  slot.fd = -1;
  return ok;
}

void sync_directory(const std::string& path) {
  Disk& d = disk();
  const int fd = d.open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  d.fsync(fd);
  d.close(fd);
}

// Renames the new files over the old ones, the first file first. When the second rename fails,
// the first file is put back as it was.
bool commit(Slot& first, Slot& second) {
  Disk& d = disk();
  // While the first new file stands and the second does not, the old first file lives on under
  // a second name, so that it can be put back.
  std::string backup;
  if (!first.temp.empty() && !second.temp.empty() && first.existed) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      backup = name_beside(first.path);
      if (d.link(first.path.c_str(), backup.c_str()) == 0) break;
      if (errno != EEXIST || attempt + 1 == kNameAttempts) {
        backup.clear();  // no hard links here: go on without
        break;
      }
    }
  }
  auto drop_backup = [&] {
    if (!backup.empty()) d.unlink(backup.c_str());
  };

  const bool first_renamed = !first.temp.empty();
  if (first_renamed) {
    if (d.rename(first.temp.c_str(), first.path.c_str()) != 0) {
      drop_backup();
      return false;
    }
    first.temp.clear();
  }
  if (!second.temp.empty() && d.rename(second.temp.c_str(), second.path.c_str()) != 0) {
    if (first_renamed) {
      if (!backup.empty())
        d.rename(backup.c_str(), first.path.c_str());  // if that fails, the backup stays
      else if (!first.existed)
        d.unlink(first.path.c_str());
    }
    return false;
  }
  drop_backup();
  second.temp.clear();
  sync_directory(first.path);
  if (directory_of(second.path) != directory_of(first.path)) sync_directory(second.path);
  return true;
}

}  // namespace

bool read_file(const char* name, const std::function<bool(std::string_view)>& take) {
  Disk& d = disk();
  const int fd = d.open(name, O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  int error = 0;
  if (d.fstat(fd, &st) != 0)
    error = errno;
  else if (S_ISDIR(st.st_mode))
    error = EISDIR;
  char buffer[4096];
  while (error == 0) {
    const ssize_t n = d.read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0 || !take(std::string_view(buffer, static_cast<size_t>(n)))) break;
  }
  d.close(fd);
  errno = error;
  return error == 0;
}

PairWrite write_pair(const FileImage& first, const FileImage& second) {
  Slot a, b;
  if (!open_slot(a, first.name)) return PairWrite::kFirstNotOpened;
  if (!open_slot(b, second.name)) {
    discard(a);
    return PairWrite::kSecondNotOpened;
  }
  bool ok = write_all(a.fd, first.bytes);
  if (!finish(a)) ok = false;
  if (ok && !write_all(b.fd, second.bytes)) ok = false;
  if (!finish(b)) ok = false;
  if (ok && commit(a, b)) return PairWrite::kDone;
  discard(a);
  discard(b);
  return PairWrite::kWriteFailed;
}

}  // namespace traxelon
