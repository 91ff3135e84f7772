#include "files/journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "files/disk.h"
#include "files/pair_names.h"

namespace traxelon {

namespace {

constexpr std::string_view kHeader = "traxelon journal\n";
constexpr size_t kLongestJournal = 4096;    // a Save writes a few hundred bytes at most
constexpr size_t kLongestStaged = 1 << 16;  // a new file of the pair is a few kilobytes
constexpr int kNameAttempts = 10;

constexpr const char* kRoleWords[] = {"text", "data"};

// One "new" line: a new file of a role, and how it is put in place.
struct NewFile {
  Role role;
  Install install;
  std::string suffix;
};

// What a journal says, as far as it can be read; lines that make no sense are passed over.
struct Story {
  std::vector<NewFile> news;         // in the order written; the last of a role is the one used
  std::vector<std::string> olds[2];  // suffixes of the old files kept, per role
  bool no_backup = false;
  bool committed = false;
  bool elsewhere = false;  // it names a new file outside the directory (beside a link's target)
};

std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    const size_t end = std::min(line.find(' '), line.size());
    words.push_back(line.substr(0, end));
    line.remove_prefix(end);
  }
  return words;
}

bool role_of(std::string_view word, Role& role) {
  for (Role r : kRoles)
    if (word == kRoleWords[r]) {
      role = r;
      return true;
    }
  return false;
}

Story tell_story(std::string_view text) {
  Story story;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) break;  // a line cut off while it was written
    const std::vector<std::string_view> w = words_of(text.substr(0, end));
    text.remove_prefix(end + 1);
    Role role;
    if (w.size() == 5 && w[0] == "new" && role_of(w[1], role) &&
        (w[2] == "rename" || w[2] == "copy") && (w[3] == "here" || w[3] == "beside") &&
        is_suffix(w[4])) {
      if (w[3] == "beside") {
        story.elsewhere = true;
        continue;
      }
      story.news.push_back(
          {role, w[2] == "rename" ? Install::kRename : Install::kCopy, std::string(w[4])});
    } else if (w.size() == 3 && w[0] == "old" && role_of(w[1], role) && is_suffix(w[2])) {
      story.olds[role].emplace_back(w[2]);
    } else if (w.size() == 1 && w[0] == "nobackup") {
      story.no_backup = true;
    } else if (w.size() == 1 && w[0] == "commit") {
      story.committed = true;
    }
  }
  return story;
}

bool journal_name(std::string_view name) {
  constexpr std::string_view kPrefix = kJournalName;
  return name.substr(0, kPrefix.size()) == kPrefix &&
         (name.size() == kPrefix.size() || name[kPrefix.size()] == '.');
}

// Why the file `st` describes is no journal this user may finish or undo; nullptr when it is.
const char* distrust(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (st.st_uid != geteuid()) return "another user's";
  if (st.st_nlink != 1) return "it has other links";
  return nullptr;
}

PairProblem left_alone(const PairDirectory& dir, const std::string& name, const char* why) {
  return {dir.path(name), 0, std::string("a journal of an unfinished Save left alone: ") + why};
}

// Reads the journal `name` of `dir` into `story`; false (errno set) when it cannot be read.
// `why` says why it is not to be done after all (nullptr: it is).
bool read_journal(const PairDirectory& dir, const std::string& name, Story& story, struct stat& st,
                  const char*& why) {
  Disk& d = disk();
  // Looked at before it is opened: a symbolic link by that name is told of, never followed.
  if (d.fstatat(dir.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if ((why = distrust(st)) != nullptr) return true;
  const int fd =
      d.openat(dir.fd(), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string text;
  int error = 0;
  if (d.fstat(fd, &st) != 0) {
    error = errno;
  } else if ((why = distrust(st)) == nullptr) {
    char buffer[kLongestJournal];
    for (;;) {
      const ssize_t n = d.read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error = errno;
      if (n <= 0) break;
      text.append(buffer, static_cast<size_t>(n));
      if (text.size() >= kLongestJournal) break;
    }
  }
  d.close(fd);
  if (error != 0) {
    errno = error;
    return false;
  }
  if (why != nullptr) return true;
  // Cut off as it was begun, the header may be short: a journal that says nothing yet.
  if (text.size() < kHeader.size() && kHeader.substr(0, text.size()) == text) return true;
  if (text.compare(0, kHeader.size(), kHeader) != 0) {
    why = "not a journal of traxelon's";
    return true;
  }
  story = tell_story(std::string_view(text).substr(kHeader.size()));
  if (story.elsewhere) why = "it names a file outside this directory";
  return true;
}

const NewFile* last_new(const Story& story, Role role) {
  const NewFile* found = nullptr;
  for (const NewFile& f : story.news)
    if (f.role == role) found = &f;
  return found;
}

// Whether the new file `f` is still waiting to be put in place (false when it is, or cannot be
// looked at: errno tells). A waiting file must be this user's, or belong to the owner of the
// file it replaces (a Save gives it that owner), and have no other link; `why` says when not.
bool waiting(const PairDirectory& dir, const NewFile& f, const Target& target, const char*& why) {
  struct stat st {};
  if (disk().fstatat(dir.fd(), staged_name(f.role, f.suffix).c_str(), &st, AT_SYMLINK_NOFOLLOW) !=
      0) {
    if (errno == ENOENT) errno = 0;
    return false;
  }
  const bool owner = st.st_uid == geteuid() || (target.exists && st.st_uid == target.st.st_uid);
  if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || !owner)
    why = "a file it names is not this user's";
  return true;
}

bool later(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// Whether file `path` holds the first bytes of file `staged` (or nothing): a copy into it was
// cut off.
bool holds_start_of(const PairDirectory& dir, const std::string& path, const std::string& staged) {
  std::string now, whole;
  return read_whole(dir.fd(), path, kLongestStaged, now) &&
         read_whole(dir.fd(), staged, kLongestStaged, whole) &&
         whole.compare(0, now.size(), now) == 0;
}

// Removes the files of a Save that was cut off before all its new files were complete, or that
// the pair has outlived.
void undo(const PairDirectory& dir, const Story& story) {
  Disk& d = disk();
  for (const NewFile& f : story.news)
    d.unlinkat(dir.fd(), staged_name(f.role, f.suffix).c_str(), 0);
  for (Role role : kRoles)
    for (const std::string& suffix : story.olds[role])
      d.unlinkat(dir.fd(), kept_name(role, suffix).c_str(), 0);
}

enum class Finish { kDone, kOutlived, kFailed, kDistrusted };

// Puts the new files of a committed Save in place and its old ones at the backup names. A pair
// written since the journal was (by another program, or another user who could not finish it)
// is newer than the Save: then nothing is put in place (kOutlived).
Finish finish(const PairDirectory& dir, const Story& story, const struct stat& journal,
              std::vector<PairProblem>& warnings, const char*& why) {
  Disk& d = disk();
  Target targets[2];
  bool pending[2] = {false, false};
  for (Role role : kRoles) {
    const NewFile* f = last_new(story, role);
    if (f == nullptr) continue;
    Target& target = targets[role] = find_target(dir, pair_name(role));
    if (target.error != 0) {
      errno = target.error;
      return Finish::kFailed;
    }
    pending[role] = waiting(dir, *f, target, why);
    if (why != nullptr) return Finish::kDistrusted;
    if (!pending[role]) {
      if (errno != 0) return Finish::kFailed;
      continue;  // put in place before the Save was cut off
    }
    if (!target.refused.empty()) {  // never through a link another user could have put there
      why = "a name of the pair is a symbolic link that is not followed";
      return Finish::kDistrusted;
    }
    if (target.exists && later(target.st.st_mtim, journal.st_mtim) &&
        (f->install == Install::kRename ||
         !holds_start_of(dir, target.path, staged_name(role, f->suffix))))
      return Finish::kOutlived;
  }
  for (Role role : kRoles) {
    if (!pending[role]) continue;
    const NewFile& f = *last_new(story, role);
    const std::string staged = staged_name(role, f.suffix);
    if (f.install == Install::kRename) {
      if (d.renameat(dir.fd(), staged.c_str(), dir.fd(), targets[role].path.c_str()) != 0)
        return Finish::kFailed;
      continue;
    }
    std::string bytes;
    if (!read_whole(dir.fd(), staged, kLongestStaged, bytes) ||
        !overwrite_file(dir.fd(), targets[role].path, bytes))
      return Finish::kFailed;
    d.unlinkat(dir.fd(), staged.c_str(), 0);
  }
  std::string kept[2];
  for (Role role : kRoles) {
    if (story.olds[role].empty()) continue;
    kept[role] = kept_name(role, story.olds[role].back());
    if (story.no_backup) d.unlinkat(dir.fd(), kept[role].c_str(), 0);
  }
  if (!story.no_backup) place_backups(dir, kept, warnings);
  return Finish::kDone;
}

}  // namespace

const char* pair_name(Role role) {
  return role == kText ? kTextName : kDataName;
}

const char* backup_name(Role role) {
  return role == kText ? kTextBackupName : kDataBackupName;
}

std::string staged_name(Role role, std::string_view suffix) {
  return "." + std::string(pair_name(role)) + "." + std::string(suffix);
}

std::string kept_name(Role role, std::string_view suffix) {
  return "." + std::string(backup_name(role)) + "." + std::string(suffix);
}

bool internal_name(std::string_view name) {
  constexpr std::string_view kPrefix = ".traxelon.";
  return name.substr(0, kPrefix.size()) == kPrefix;
}

JournalWriter::~JournalWriter() {
  if (fd_ >= 0) disk().close(fd_);
}

bool JournalWriter::open() {
  Disk& d = disk();
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name_ = std::string(kJournalName) + "." + std::to_string(geteuid()) + "." + random_suffix();
    fd_ = d.openat(dir_.fd(), name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   0600);
    if (fd_ >= 0) break;
    if (errno != EEXIST) return false;
  }
  if (fd_ < 0) return false;
  if (write_all(fd_, kHeader)) return true;
  const int error = errno;
  remove();
  errno = error;
  return false;
}

bool JournalWriter::note(const std::string& record) {
  return write_all(fd_, record + "\n");
}

bool JournalWriter::note_new(Role role, Install install, std::string_view suffix) {
  return note(std::string("new ") + kRoleWords[role] +
              (install == Install::kRename ? " rename here " : " copy here ") +
              std::string(suffix));
}

bool JournalWriter::note_old(Role role, std::string_view suffix) {
  return note(std::string("old ") + kRoleWords[role] + " " + std::string(suffix));
}

bool JournalWriter::note_no_backup() {
  return note("nobackup");
}

bool JournalWriter::commit() {
  return note("commit") && disk().fsync(fd_) == 0;
}

void JournalWriter::remove() {
  Disk& d = disk();
  if (fd_ < 0) return;
  d.close(fd_);
  fd_ = -1;
  d.unlinkat(dir_.fd(), name_.c_str(), 0);
}

bool backup_possible(const PairDirectory& dir, PairProblem& problem) {
  for (Role role : kRoles) {
    struct stat st {};
    if (disk().fstatat(dir.fd(), backup_name(role), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;
      problem = {dir.path(backup_name(role)), 0,
                 std::string(std::strerror(errno)) + "; no backup of the old pair was kept"};
      return false;
    }
    const char* why = S_ISDIR(st.st_mode)    ? "a directory"
                      : !dir.may_replace(st) ? "another user's file"
                                             : nullptr;
    if (why != nullptr) {
      problem = {dir.path(backup_name(role)), 0,
                 std::string(why) + " by that name; no backup of the old pair was kept"};
      return false;
    }
  }
  return true;
}

void place_backups(const PairDirectory& dir, const std::string (&kept)[2],
                   std::vector<PairProblem>& warnings) {
  Disk& d = disk();
  bool waiting = false;
  for (Role role : kRoles) {
    struct stat st {};
    if (!kept[role].empty() &&
        d.fstatat(dir.fd(), kept[role].c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
      waiting = true;
  }
  if (!waiting) return;  // no old file at all, or all placed before a Save was cut off
  // No backup at all: the old files kept go, and so does what this user had at the backup
  // names, which would be half a pair now.
  auto none = [&](PairProblem problem) {
    for (Role role : kRoles) {
      if (!kept[role].empty()) d.unlinkat(dir.fd(), kept[role].c_str(), 0);
      struct stat st {};
      if (d.fstatat(dir.fd(), backup_name(role), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          !S_ISDIR(st.st_mode) && st.st_uid == geteuid())
        d.unlinkat(dir.fd(), backup_name(role), 0);
    }
    warnings.push_back(std::move(problem));
  };
  PairProblem problem;
  if (!backup_possible(dir, problem)) return none(problem);
  // The backup of a role without an old file goes first: cut off after this, all is placed.
  for (Role role : kRoles)
    if (kept[role].empty()) d.unlinkat(dir.fd(), backup_name(role), 0);
  for (Role role : kRoles) {
    if (kept[role].empty()) continue;
    if (d.renameat(dir.fd(), kept[role].c_str(), dir.fd(), backup_name(role)) == 0 ||
        errno == ENOENT)
      continue;
    return none({dir.path(backup_name(role)), 0,
                 std::string(std::strerror(errno)) + "; no backup of the old pair was kept"});
  }
}

bool settle(const PairDirectory& dir, PairView& view, std::vector<PairProblem>& warnings) {
  Disk& d = disk();
  view = {kTextName, kDataName, {}};
  bool settled = true;
  int error = 0;
  for (const std::string& name : d.list(dir.fd())) {
    if (!journal_name(name)) continue;
    Story story;
    struct stat st {};
    const char* why = nullptr;
    if (!read_journal(dir, name, story, st, why)) continue;  // gone meanwhile, or unreadable
    if (why != nullptr) {
      warnings.push_back(left_alone(dir, name, why));
      continue;
    }
    Finish done = Finish::kDone;
    if (story.committed) {
      done = finish(dir, story, st, warnings, why);
    } else {
      undo(dir, story);
    }
    if (done == Finish::kDistrusted) {
      warnings.push_back(left_alone(dir, name, why));
      continue;
    }
    if (done == Finish::kOutlived) {
      undo(dir, story);
      warnings.push_back({dir.path(name), 0,
                          "a Save cut off earlier was not finished: the pair has been written "
                          "since"});
    }
    if (done != Finish::kFailed) {
      sync_directory(".", dir.fd());
      if (d.unlinkat(dir.fd(), name.c_str(), 0) == 0 || errno == ENOENT) continue;
    }
    // Left as it is: the pair is what the journal says it is.
    error = errno;
    settled = false;
    view.unfinished = name;
    std::string* sides[] = {&view.text, &view.data};
    for (Role role : kRoles) {
      const NewFile* f = story.committed ? last_new(story, role) : nullptr;
      struct stat staged {};
      if (f != nullptr &&
          d.fstatat(dir.fd(), staged_name(role, f->suffix).c_str(), &staged, AT_SYMLINK_NOFOLLOW) ==
              0 &&
          S_ISREG(staged.st_mode))
        *sides[role] = staged_name(role, f->suffix);
    }
  }
  errno = error;
  return settled;
}

}  // namespace traxelon
