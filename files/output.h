// Writing one output file safely: the new contents go to a file beside it, are flushed to disk
// and only then renamed over the old one, so that the old file stays whole when anything fails.
#pragma once

#include <string>
#include <string_view>

namespace traxelon {

// Writes `bytes` as file `path`. A replaced file keeps its mode (and its owner, as far as this
// process may set it); a new one gets the mode a plain create gives. A symbolic link is written
// where it leads (one to nothing yet makes the file it names); a file that exists but is not a
// regular file (a device, a pipe) is written in place; a directory is refused. An existing file
// that cannot be written is refused too, though its directory would let a new one replace it.
// Returns 0, or the errno of the failure.
int write_output_file(const std::string& path, std::string_view bytes);

}  // namespace traxelon
