// What keeps the pair whole across an interrupted Save: a journal that names the new files before
// either is put in place, so that the next Load or Save in the directory finishes a Save that
// was cut off after its new files were complete, and undoes one cut off before.
//
// The journal is one small text file beside the pair, written line by line as the Save goes:
//
//   traxelon journal
//   new text rename here k3j9x0      the new picture, to be renamed over the file it replaces
//   new data copy here 8dk2la        the new anchors, to be copied into the file in place
//   old text a9s8d7                  the old picture kept, to become its backup
//   nobackup                         no backup after all: leave the previous one
//   commit                           every new file is complete: from here on, finish
//
// Files are named by role and random suffix only, never by a path: each is a name in the pair's
// directory made again from the pair's names, so a journal can touch no other files than a Save
// would. Each Save names its journal afresh (".traxelon.journal.", the user id, a random
// suffix) and creates it exclusively, so no name another user made can stand in its way; and a
// journal is only ever done by the user who wrote it, when it and the new files it names are
// regular files of that user's with one link, in the directory itself. Any other file by a
// journal's name is left alone and told of.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/pair_directory.h"
#include "files/pair_write.h"
#include "files/store.h"

namespace traxelon {

enum Role { kText = 0, kData = 1 };
inline constexpr Role kRoles[] = {kText, kData};

const char* pair_name(Role role);
const char* backup_name(Role role);

enum class Install {
  kRename,  // the new file is renamed over the old one
  kCopy,    // the new file's bytes are written into the old one, which stays where it is
};

// Where a Save keeps the new file of `role` until it is put in place, in the pair's directory.
std::string staged_name(Role role, std::string_view suffix);
// Where a Save keeps the old file of `role` until it becomes the backup.
std::string kept_name(Role role, std::string_view suffix);
// Whether `name` is one a Save makes beside the pair for itself (a journal, a new or an old
// file kept for a while): no file of the pair may be one of these.
bool internal_name(std::string_view name);

// The journal of one Save, as it is written.
class JournalWriter {
 public:
  explicit JournalWriter(const PairDirectory& dir) : dir_(dir) {}
  ~JournalWriter();
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  // Creates the journal; false (errno set) when the directory takes no new file.
  bool open();
  bool note_new(Role role, Install install, std::string_view suffix);
  bool note_old(Role role, std::string_view suffix);
  bool note_no_backup();
  // Every new file is complete: writes "commit" and flushes the journal to disk.
  bool commit();
  // The Save is over, one way or the other.
  void remove();
  const std::string& name() const { return name_; }

 private:
  bool note(const std::string& record);
  const PairDirectory& dir_;
  std::string name_;
  int fd_ = -1;
};

// Whether the backup names can take the old pair, both of them: a name another user holds in a
// sticky directory, or a directory by that name, cannot be replaced, and the backup would be
// half of one pair and half of another. Says why not in `problem`.
bool backup_possible(const PairDirectory& dir, PairProblem& problem);

// Renames the old files kept (`kept` per role, empty for none) to the backup names; one that is
// gone has been placed already. A role without an old file loses any backup of an earlier Save,
// so that the backup is one whole pair; with no old file left to place, nothing changes. The
// backup is placed whole or not at all; when not, `warnings` says so.
void place_backups(const PairDirectory& dir, const std::string (&kept)[2],
                   std::vector<PairProblem>& warnings);

// The files that hold the pair of a directory: the pair's own names, or while an interrupted
// Save could not be finished, the new files it had completed.
struct PairView {
  std::string text, data;
  std::string unfinished;  // the journal that could not be dealt with, when there is one
};

// Finishes or undoes an interrupted Save of this user's in `dir`, if there was one. False (errno
// set) when a journal remains that this user should have dealt with and could not; `view` names
// the files that hold the pair either way (from the directory). Journals left alone are told in
// `warnings`. Call with the directory locked and the signals held.
bool settle(const PairDirectory& dir, PairView& view, std::vector<PairProblem>& warnings);

}  // namespace traxelon
