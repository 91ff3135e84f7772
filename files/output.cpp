#include "files/output.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "files/disk.h"
#include "files/store.h"

namespace traxelon {

namespace {

// Writes into a file that is not a regular one, as it stands.
int write_in_place(const std::string& path, std::string_view bytes) {
  Disk& d = disk();
  const int fd = d.open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  return close_written(fd, write_all(fd, bytes)) ? 0 : errno;
}

// Creates a new file in `dir` under a name no other file has: ".traxelon-output-" and a random
// suffix. Returns its descriptor, or -1 with errno set.
int create_beside(const std::string& dir, std::string& name) {
  for (int attempt = 0; attempt < 64; ++attempt) {
    name = in_directory(dir, ".traxelon-output-" + random_suffix());
    const int fd = disk().open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

int write_output_file(const std::string& given, std::string_view bytes) {
  Disk& d = disk();
  const Target target = find_target(given);  // links followed, a dangling one to what it names
  if (target.error != 0) return target.error;
  const std::string& path = target.path;
  const struct stat& st = target.st;
  if (target.exists) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return write_in_place(path, bytes);
    const int probe = d.open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (probe < 0) return errno;
    d.close(probe);
  }

  std::string temp;
  const int fd = create_beside(directory_of(path), temp);
  if (fd < 0) return errno;
  int error = 0;
  if (target.exists) {
    d.fchown(fd, st.st_uid, st.st_gid);  // as far as we may; the mode matters more
    if (d.fchmod(fd, st.st_mode & 07777) != 0) error = errno;
  }
  if (error == 0 && !write_all(fd, bytes)) error = errno;
  if (error == 0 && d.fsync(fd) != 0) error = errno;
  if (!close_written(fd, error == 0) && error == 0) error = errno;
  if (error == 0 && d.rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    d.unlink(temp.c_str());
    return error;
  }
  sync_directory(directory_of(path));  // the rename itself reaches the disk with the directory
  return 0;
}

}  // namespace traxelon
