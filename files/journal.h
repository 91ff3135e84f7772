// What keeps the pair whole across an interrupted Save: a lock that lets one reader or writer
// at a time into a directory's pair, and a journal that names the new files before either is
// put in place, so that the next Load or Save in the directory finishes a Save that was cut off
// after its new files were complete, and undoes one cut off before.
//
// The journal is one small text file beside the pair, written line by line as the Save goes:
//
//   traxelon journal
//   new text rename beside k3j9x0    the new picture, to be renamed over the file it replaces
//   new data copy here 8dk2la        the new anchors, to be copied into the file in place
//   old text a9s8d7                  the old picture kept, to become its backup
//   nobackup                         no backup after all: leave the previous one
//   commit                           every new file is complete: from here on, finish
//
// Files are named by role and random suffix only, never by a path: each path is made again
// from the pair's names, so a journal can touch no other files than a Save would.
#pragma once

#include <string>
#include <string_view>

#include "files/store.h"

namespace traxelon {

// Holds an advisory lock on directory `dir` (flock) from construction to destruction, waiting
// for it as long as another editor holds it. Where the directory cannot be locked (it cannot be
// opened, or its file system has no locks), goes on without.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::string& dir);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  int fd_ = -1;
};

enum Role { kText = 0, kData = 1 };
inline constexpr Role kRoles[] = {kText, kData};

const char* pair_name(Role role);
const char* backup_name(Role role);

enum class Install {
  kRename,  // the new file is renamed over the old one
  kCopy,    // the new file's bytes are written into the old one, which stays where it is
};

// Where a Save keeps the new file of `role` until it is put in place: `here` in the pair's
// directory, otherwise beside `target` (the file the name stands for).
std::string staged_path(const std::string& dir, Role role, const std::string& target, bool here,
                        std::string_view suffix);
// Where a Save keeps the old file of `role` until it becomes the backup.
std::string kept_path(const std::string& dir, Role role, std::string_view suffix);

// The journal of one Save, as it is written.
class JournalWriter {
 public:
  explicit JournalWriter(const std::string& dir) : dir_(dir) {}
  ~JournalWriter();
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  // Creates the journal; false (errno set) when the directory takes no new file.
  bool open();
  bool note_new(Role role, Install install, bool here, std::string_view suffix);
  bool note_old(Role role, std::string_view suffix);
  bool note_no_backup();
  // Every new file is complete: writes "commit" and flushes the journal to disk.
  bool commit();
  // The Save is over, one way or the other.
  void remove();

 private:
  bool note(const std::string& record);
  std::string dir_;
  int fd_ = -1;
};

// Renames the old files kept (`kept` per role, empty for none) to the backup names; one that is
// gone has been placed already. A role without an old file loses any backup of an earlier Save,
// so that the backup is one whole pair; with no old file left to place, nothing changes. Best
// effort: a backup that cannot be placed is left out.
void place_backups(const std::string& dir, const std::string (&kept)[2]);

// The files that hold the pair of a directory: the pair's own names, or while an interrupted
// Save could not be finished, the new files it had completed.
struct PairView {
  std::string text, data;
};

// Finishes or undoes an interrupted Save in `dir`, if there was one. False (errno set) when a
// journal remains that could not be dealt with; `view` names the files that hold the pair
// either way. Call with the directory locked and the signals held.
bool settle(const std::string& dir, PairView& view);

}  // namespace traxelon
