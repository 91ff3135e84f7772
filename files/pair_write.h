// Writing the two files of the pair together, so that what is on disk is always the whole old
// pair or the whole new one, and a Save keeps what the old files were to others: their links,
// their owner, group and mode, the file a symbolic link leads to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace traxelon {

enum class PairWrite {
  kDone,
  kFirstNotOpened,   // the first file (the picture) could not have been written; nothing changed
  kSecondNotOpened,  // the second file (the anchors) could not have been written; nothing changed
  kWriteFailed,      // writing, flushing, closing or putting in place failed; nothing changed
  kLocked,           // another process held the directory's lock too long; nothing changed
};

// Which file failed, and why.
struct PairProblem {
  std::string path;    // as the pair's directory was given
  int error = 0;       // errno, or 0 when `reason` says it
  std::string reason;  // a reason no errno names
};

// The reason alone: the system's text for the errno, or `reason`.
std::string reason_of(const PairProblem& problem);
// One line for standard error: "traxelon: " the file's absolute path ": " the reason.
std::string describe(const PairProblem& problem);

class PairDirectory;

// Writes `text` to "traxelon.txt" and `data` to "traxelon.dat" in `dir`, after finishing or
// undoing an interrupted Save there. Each file is replaced by a new one renamed over it when
// nothing is lost that way: the directory takes new files, the file has one link, it is on the
// directory's file system and its owner and group can be given to the new one. Otherwise it is
// written in place. Anything but a regular file (a FIFO, a socket, a device) is refused, and so
// is a name that is one file with a backup or a journal, or a symbolic link that is not to be
// followed (see find_target).
// Where the directory takes new files, the new files are complete and named in the journal
// before either file is touched, and the old pair becomes the backup ("traxelon.txt~",
// "traxelon.dat~"), whole or not at all; without `backup`, the old pair goes and an earlier
// backup stays as it is. What the user should hear of that did not stop the Save (no backup, a
// journal left alone) goes to `warnings`. Call with the directory locked and the signals held.
PairWrite write_pair(const PairDirectory& dir, std::string_view text, std::string_view data,
                     PairProblem& problem, std::vector<PairProblem>& warnings, bool backup = true);

}  // namespace traxelon
