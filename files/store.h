// The file-system steps the schematic files are read and written with, all through the Disk:
// reading a regular file without ever waiting on it, writing all of a buffer, finding the file
// a name stands for, and the names of the files made beside it.
#pragma once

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

// The first `limit` bytes of regular file `name` into `bytes`; false (errno set) when it cannot
// be read or holds more than `limit` bytes.
bool read_whole(const std::string& name, size_t limit, std::string& bytes);

// Writes all of `bytes` at the descriptor's offset; false with errno on failure.
// Async-signal-safe, as is close_written.
bool write_all(int fd, std::string_view bytes);

// Closes `fd` after writing to it: true when `written` and the close went well too; errno tells
// the first failure.
bool close_written(int fd, bool written);

// Makes regular file `path` hold `bytes`, in place (the file keeps its links, owner and mode),
// and flushes it to disk; false with errno on failure.
bool overwrite_file(const std::string& path, std::string_view bytes);

// `name` in directory `dir` ("." stands for the current directory and adds nothing).
std::string in_directory(const std::string& dir, std::string_view name);
std::string directory_of(const std::string& path);
std::string base_of(const std::string& path);

// Flushes the names in directory `dir` to disk, as far as the system lets us.
void sync_directory(const std::string& dir);

// Six random letters and digits for a new file's name.
std::string random_suffix();
// Whether `text` could have come from random_suffix.
bool is_suffix(std::string_view text);

// The file a name of the pair stands for.
struct Target {
  std::string name;  // the name as given
  std::string path;  // the file itself: the name, or where its symbolic links lead
  bool exists = false;
  struct stat st {};  // of the file itself, when it exists
  int error = 0;      // errno when the name could not be looked up
};

// Looks `name` up: a symbolic link is followed to its file, and a dangling one to the file it
// would create.
Target find_target(const std::string& name);

// Whether two targets are one file that writing the one would spoil for the other: by identity
// when they exist, by place (the directory resolved, the name as given) when they do not.
bool same_file(const Target& a, const Target& b);

}  // namespace traxelon
