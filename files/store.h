// Reading a file from its start, and replacing two files together so that a failure on the way
// leaves the old ones as they were.
#pragma once

#include <functional>
#include <string_view>

namespace traxelon {

// Hands the bytes of file `name` to `take`, chunk by chunk from the start, until `take` returns
// false or the file ends. False when the file cannot be opened or read (missing, a directory, no
// permission, a read error), with errno saying why; `take` may have seen some of it by then.
bool read_file(const char* name, const std::function<bool(std::string_view)>& take);

struct FileImage {
  const char* name;
  std::string_view bytes;
};

enum class PairWrite {
  kDone,
  kFirstNotOpened,   // the first file could not have been written; nothing changed
  kSecondNotOpened,  // the second file could not have been written; nothing changed
  kWriteFailed,      // writing, flushing, closing or renaming failed; nothing changed
};

// Writes both files. Each is written to a new file beside it, flushed to disk and renamed over
// the old one only when both are complete; on any failure the new files are removed. A new file
// gets the mode a plain create gives it, a replaced one the owner and mode of the file it
// replaces. A name that is a symbolic link is written where the link leads. An existing file that
// is neither a regular file nor a directory (a device, a pipe) holds nothing to keep and is
// written in place.
PairWrite write_pair(const FileImage& first, const FileImage& second);

}  // namespace traxelon
