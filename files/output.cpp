#include "files/output.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <random>

#include "files/disk.h"

namespace traxelon {

namespace {

std::string parent_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes all of `bytes`; false with errno set when the system would not take them.
bool put_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = disk().write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Writes into a file that is not a regular one, as it stands.
int write_in_place(const std::string& path, std::string_view bytes) {
  Disk& d = disk();
  const int fd = d.open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = put_all(fd, bytes) ? 0 : errno;
  if (d.close(fd) != 0 && error == 0) error = errno;
  return error;
}

// Creates a new file in `dir` under a name no other file has: ".traxelon-output-" and a random
// number. Returns its descriptor, or -1 with errno set.
int create_beside(const std::string& dir, std::string& name) {
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 64; ++attempt) {
    name = dir + "/.traxelon-output-" + std::to_string(random() % 1000000000000ULL);
    const int fd = disk().open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

int write_output_file(const std::string& given, std::string_view bytes) {
  Disk& d = disk();
  std::string path = given;
  struct stat st {};
  bool existed = d.lstat(path.c_str(), &st) == 0;
  if (!existed && errno != ENOENT) return errno;
  if (existed && S_ISLNK(st.st_mode)) {
    const std::string target = d.resolve(path.c_str());
    if (target.empty()) {
      existed = false;  // a link to nothing: the new file takes the link's place
    } else {
      path = target;
      if (d.lstat(path.c_str(), &st) != 0) return errno;
    }
  }
  if (existed) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return write_in_place(path, bytes);
    const int probe = d.open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (probe < 0) return errno;
    d.close(probe);
  }

  std::string temp;
  const int fd = create_beside(parent_of(path), temp);
  if (fd < 0) return errno;
  int error = 0;
  if (existed) {
    d.fchown(fd, st.st_uid, st.st_gid);  // as far as we may; the mode matters more
    if (d.fchmod(fd, st.st_mode & 07777) != 0) error = errno;
  }
  if (error == 0 && !put_all(fd, bytes)) error = errno;
  if (error == 0 && d.fsync(fd) != 0) error = errno;
  if (d.close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && d.rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    d.unlink(temp.c_str());
    return error;
  }
  // The rename itself reaches the disk with the directory.
  const int dir = d.open(parent_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    d.fsync(dir);
    d.close(dir);
  }
  return 0;
}

}  // namespace traxelon
