// The schematic file pair: the picture ("traxelon.txt") and the anchor table ("traxelon.dat").
// Load and Save for the editor, and the reading and the bytes of the pair that every other user
// of the files shares.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "display/console.h"
#include "files/pair_directory.h"
#include "files/pair_names.h"
#include "files/pair_write.h"
#include "page/page.h"

namespace traxelon {

// What reading the pair in a directory found.
struct PairRead {
  bool text = false;        // the picture was read and put into the page
  bool data = false;        // the anchor table was read and put into the page
  int text_error = 0;       // why the picture could not be read (errno), when it could not
  std::string text_reason;  // or why, where no errno says it
  bool locked = false;      // another process held the directory's lock too long
  std::vector<PairProblem> warnings;  // what the user should hear of (a journal left alone)
};

// Reads the pair in `dir` into `page` as Load does: rows 1..24, columns 0..74 from the text file
// (each line 75 characters and one more dropped, every CR dropped, a 26 ends the file, cells it
// does not reach blank), then the anchors the data file has. Nothing changes when the text file
// cannot be read; the anchors stay when the data file cannot. Only regular files are read, and
// symbolic links only where find_target follows them. A Save of this user's that was cut off in
// `dir` is finished or undone first, and no Save runs meanwhile (the wait for one is `wait`'s),
// so the pair read is always one whole pair.
PairRead read_pair(Page& page, const std::string& dir = ".", LockWait& wait = sleeping_wait());

// The bytes Save writes: the picture as 24 lines of 75 characters, each byte 10 (line ends
// included) as 13, 10; the 2000 anchors as little-endian 16-bit entries.
std::string picture_bytes(const Page& page);
std::string anchor_bytes(const Page& page);

// The drawing rows (1..24, in order) that show something in columns 75..79, which the screen
// shows and the text file does not keep: a cell there other than a blank or code 0 (which shows
// as a blank).
std::vector<int> rows_not_kept(const Page& page);

// The same into buffers of these sizes, for where nothing may be allocated (a signal handler).
inline constexpr size_t kLongestPicture = 24 * (2 * 75 + 2);  // every cell a 10
inline constexpr size_t kAnchorBytes = 2 * kPositions;
size_t encode_picture(const Page& page, char* out);  // returns the length
void encode_anchors(const Page& page, char* out);

// Writes the pair of `page` into `dir` (see write_pair: the old pair stays whole when anything
// fails, and becomes the backup when the Save succeeds and `backup` asks for one). The outcome
// names which file failed, as the Save messages do; `problem` says which file and why, `warnings`
// what else the user should hear of. While another process holds the directory's lock, waits as
// `wait` does.
PairWrite save_pair(const Page& page, const std::string& dir = ".");
PairWrite save_pair(const Page& page, const std::string& dir, PairProblem& problem,
                    std::vector<PairProblem>& warnings, LockWait& wait = sleeping_wait(),
                    bool backup = true);

// The saves of one editing session. Only the first that succeeds keeps the pair it replaces as
// the backup; the later ones leave the backup alone, so that it holds the pair as it stood
// before the session first replaced it (or, when there was none, whatever an earlier session
// left).
struct SaveSession {
  bool saved = false;  // a save of this session has written the pair
};

// Ctrl+S: writes the pair into the current directory exactly as the Save zone does, without
// ending. Returns what the menu bar is to say: "Saved" ("Saved; columns 75-79 not kept" when
// rows_not_kept finds any), or the failure in short.
std::string save_and_go_on(const Page& page, Console& con, SaveSession& session);

// The Load zone: reads the pair in the current directory and repaints. Returns what the menu
// bar is to say, if anything (a lock another process would not give up).
std::string load(Page& page, Console& con);

// The Save zone: writes the pair into the current directory and ends the process. A failure
// gives its own message, and leaves the line that says which file and why for the last words
// (see files/recovery.h). A success names on standard error the rows that rows_not_kept finds.
[[noreturn]] void savedata(Page& page, Console& con, SaveSession& session);

}  // namespace traxelon
