// The file-system steps the schematic files are read and written with, all through the Disk:
// reading a regular file without ever waiting on it, writing all of a buffer, finding the file
// a name stands for, and the names of the files made beside it. A `dir` is a directory
// descriptor that relative paths start at (AT_FDCWD: the current directory).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <string_view>

namespace traxelon {

// Hands the bytes of file `name` to `take`, chunk by chunk from the start, until `take` returns
// false or the file ends. Only a regular file is read: a directory, a FIFO, a socket or a device
// is never opened for long nor waited on. False when the file cannot be read (missing, not a
// regular file, no permission, a read error), with errno saying why (EINVAL for a file that is
// not a regular one); `take` may have seen some of it by then.
bool read_file(const char* name, const std::function<bool(std::string_view)>& take);
// The same from `dir`, a symbolic link of the last name never followed (ELOOP).
bool read_file_at(int dir, const char* name, const std::function<bool(std::string_view)>& take);

// The first `limit` bytes of regular file `name` (in `dir`, a last link not followed) into
// `bytes`; false (errno set) when it cannot be read or holds more than `limit` bytes.
bool read_whole(int dir, const std::string& name, size_t limit, std::string& bytes);

// Writes all of `bytes` at the descriptor's offset; false with errno on failure.
// Async-signal-safe, as is close_written.
bool write_all(int fd, std::string_view bytes);

// Closes `fd` after writing to it: true when `written` and the close went well too; errno tells
// the first failure.
bool close_written(int fd, bool written);

// Makes regular file `path` (in `dir`, a last link not followed) hold `bytes`, in place (the file
// keeps its links, owner and mode), and flushes it to disk; false with errno on failure.
bool overwrite_file(int dir, const std::string& path, std::string_view bytes);

// `name` in directory `dir` ("." stands for the current directory and adds nothing).
std::string in_directory(const std::string& dir, std::string_view name);
std::string directory_of(const std::string& path);
std::string base_of(const std::string& path);

// Flushes the names in directory `path` (from `dir`) to disk, as far as the system lets us.
void sync_directory(const std::string& path, int dir = AT_FDCWD);

// Six random letters and digits for a new file's name.
std::string random_suffix();
inline constexpr size_t kSuffixLength = 6;
// The same into `out` (kSuffixLength characters, no terminator), allocating nothing:
// async-signal-safe once random_suffix has been called.
void random_suffix(char* out);
// Whether `text` could have come from random_suffix.
bool is_suffix(std::string_view text);

// The file a name stands for.
struct Target {
  std::string name;  // the name as given
  std::string path;  // the file itself: the name, or where its symbolic links lead (from the
                     // directory it was looked up in, or absolute)
  bool exists = false;
  struct stat st {};    // of the file itself, when it exists
  int error = 0;        // errno when the name could not be looked up
  std::string refused;  // why it may not be followed, when it may not
};

// Looks `name` up: a symbolic link is followed to its file, and a dangling one to the file it
// would create.
Target find_target(const std::string& name);

// Looks `name` up in directory `dir` (see pair_directory.h), following its symbolic links one by
// one: a link in a directory others may write to is followed only when link_trusted says so,
// and otherwise refused.
class PairDirectory;
Target find_target(const PairDirectory& dir, const std::string& name);

// Whether two targets (their paths from `dir`) are one file that writing the one would spoil for
// the other: by identity when they exist, by place (the same directory, the same name) when they
// do not.
bool same_file(const Target& a, const Target& b, int dir = AT_FDCWD);
// Whether `path` (from `dir`) names the entry `name` of directory `in`, whether or not it exists.
bool same_place(int dir, const std::string& path, const struct stat& in, std::string_view name);

}  // namespace traxelon
