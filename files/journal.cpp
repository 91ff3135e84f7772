#include "files/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "files/disk.h"
#include "files/pair_names.h"

namespace traxelon {

namespace {

constexpr std::string_view kHeader = "traxelon journal\n";
constexpr size_t kLongestJournal = 4096;    // a Save writes a few hundred bytes at most
constexpr size_t kLongestStaged = 1 << 16;  // a new file of the pair is a few kilobytes

constexpr const char* kRoleWords[] = {"text", "data"};

std::string journal_path(const std::string& dir) {
  return in_directory(dir, kJournalName);
}

// One "new" line: a new file of a role, and how it is put in place.
struct NewFile {
  Role role;
  Install install;
  bool here;
  std::string suffix;
};

// What a journal says, as far as it can be read; lines that make no sense are passed over.
struct Story {
  std::vector<NewFile> news;         // in the order written; the last of a role is the one used
  std::vector<std::string> olds[2];  // suffixes of the old files kept, per role
  bool no_backup = false;
  bool committed = false;
  bool ours = false;  // the journal belongs to this user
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
      story.news.push_back({role, w[2] == "rename" ? Install::kRename : Install::kCopy,
                            w[3] == "here", std::string(w[4])});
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

// Reads the journal of `dir`; false when there is none (errno ENOENT; a directory or another
// kind of file by that name is none either) or it cannot be read.
bool read_journal(const std::string& dir, Story& story) {
  Disk& d = disk();
  const int fd =
      d.open(journal_path(dir).c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  std::string text;
  int error = 0;
  if (d.fstat(fd, &st) != 0) {
    error = errno;
  } else if (S_ISREG(st.st_mode)) {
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
  if (error == 0 && !S_ISREG(st.st_mode)) error = ENOENT;  // something else by that name
  if (error != 0) {
    errno = error;
    return false;
  }
  if (text.compare(0, kHeader.size(), kHeader) == 0)
    story = tell_story(text.substr(kHeader.size()));
  story.ours = st.st_uid == geteuid();
  return true;
}

const NewFile* last_new(const Story& story, Role role) {
  const NewFile* found = nullptr;
  for (const NewFile& f : story.news)
    if (f.role == role) found = &f;
  return found;
}

std::string staged_of(const std::string& dir, const NewFile& f, const Target& target) {
  return staged_path(dir, f.role, target.path, f.here, f.suffix);
}

// Whether `path` is a regular file (not a link to one).
bool regular_file(const std::string& path, int& error) {
  struct stat st {};
  error = 0;
  if (disk().lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) error = errno;
    return false;
  }
  return S_ISREG(st.st_mode);
}

// Puts the new files of a committed Save in place and its old ones at the backup names.
bool finish(const std::string& dir, const Story& story) {
  Disk& d = disk();
  std::string kept[2];
  for (Role role : kRoles) {
    const NewFile* f = last_new(story, role);
    if (f == nullptr) continue;
    const Target target = find_target(in_directory(dir, pair_name(role)));
    if (target.error != 0) {
      errno = target.error;
      return false;
    }
    const std::string staged = staged_of(dir, *f, target);
    int error = 0;
    if (!regular_file(staged, error)) {
      if (error != 0) {
        errno = error;
        return false;
      }
      continue;  // put in place before the Save was cut off
    }
    if (f->install == Install::kRename) {
      if (d.rename(staged.c_str(), target.path.c_str()) != 0) return false;
      continue;
    }
    // Another user's journal may copy only into the pair's own names, never through a link: it
    // must not make this user write where that user could not. Such a Save is left to its user.
    if (!story.ours && target.path != target.name) {
      errno = EPERM;
      return false;
    }
    std::string bytes;
    if (!read_whole(staged, kLongestStaged, bytes) || !overwrite_file(target.path, bytes))
      return false;
    d.unlink(staged.c_str());
  }
  for (Role role : kRoles) {
    if (story.olds[role].empty()) continue;
    kept[role] = kept_path(dir, role, story.olds[role].back());
    if (story.no_backup) d.unlink(kept[role].c_str());
  }
  if (!story.no_backup) place_backups(dir, kept);
  return true;
}

// Removes the files of a Save that was cut off before all its new files were complete.
void undo(const std::string& dir, const Story& story) {
  Disk& d = disk();
  for (const NewFile& f : story.news) {
    const Target target = find_target(in_directory(dir, pair_name(f.role)));
    if (target.error == 0) d.unlink(staged_of(dir, f, target).c_str());
  }
  for (Role role : kRoles)
    for (const std::string& suffix : story.olds[role])
      d.unlink(kept_path(dir, role, suffix).c_str());
}

}  // namespace

DirectoryLock::DirectoryLock(const std::string& dir) {
  Disk& d = disk();
  fd_ = d.open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  while (d.flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    d.close(fd_);  // no locks here: go on without
    fd_ = -1;
    return;
  }
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) disk().close(fd_);  // and the lock goes with it
}

const char* pair_name(Role role) {
  return role == kText ? kTextName : kDataName;
}

const char* backup_name(Role role) {
  return role == kText ? kTextBackupName : kDataBackupName;
}

std::string staged_path(const std::string& dir, Role role, const std::string& target, bool here,
                        std::string_view suffix) {
  const std::string name = "." + (here ? std::string(pair_name(role)) : base_of(target)) + ".";
  return in_directory(here ? dir : directory_of(target), name + std::string(suffix));
}

std::string kept_path(const std::string& dir, Role role, std::string_view suffix) {
  return in_directory(dir, "." + std::string(backup_name(role)) + "." + std::string(suffix));
}

JournalWriter::~JournalWriter() {
  if (fd_ >= 0) disk().close(fd_);
}

bool JournalWriter::open() {
  Disk& d = disk();
  const std::string path = journal_path(dir_);
  fd_ = d.open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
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

bool JournalWriter::note_new(Role role, Install install, bool here, std::string_view suffix) {
  return note(std::string("new ") + kRoleWords[role] +
              (install == Install::kRename ? " rename" : " copy") + (here ? " here " : " beside ") +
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
  d.unlink(journal_path(dir_).c_str());
}

void place_backups(const std::string& dir, const std::string (&kept)[2]) {
  Disk& d = disk();
  bool waiting = false;
  for (Role role : kRoles) {
    struct stat st {};
    if (!kept[role].empty() && d.lstat(kept[role].c_str(), &st) == 0) waiting = true;
  }
  if (!waiting) return;  // no old file at all, or all placed before a Save was cut off
  // The backup of a role without an old file goes first: cut off after this, all is placed.
  for (Role role : kRoles)
    if (kept[role].empty()) d.unlink(in_directory(dir, backup_name(role)).c_str());
  for (Role role : kRoles) {
    if (kept[role].empty()) continue;
    const std::string backup = in_directory(dir, backup_name(role));
    if (d.rename(kept[role].c_str(), backup.c_str()) == 0 || errno == ENOENT) continue;
    d.unlink(kept[role].c_str());
    d.unlink(backup.c_str());
  }
}

bool settle(const std::string& dir, PairView& view) {
  Disk& d = disk();
  view = {in_directory(dir, kTextName), in_directory(dir, kDataName)};
  Story story;
  if (!read_journal(dir, story)) {
    if (errno == ENOENT) return true;
    return false;
  }
  bool done = true;
  int error = 0;
  if (story.committed) {
    done = finish(dir, story);
    error = errno;
  } else {
    undo(dir, story);
  }
  if (done) {
    sync_directory(dir);
    if (d.unlink(journal_path(dir).c_str()) == 0 || errno == ENOENT) return true;
    error = errno;
  }
  // Left as it is: the pair is what the journal says it is.
  if (story.committed) {
    std::string* sides[] = {&view.text, &view.data};
    for (Role role : kRoles) {
      const NewFile* f = last_new(story, role);
      if (f == nullptr) continue;
      const Target target = find_target(in_directory(dir, pair_name(role)));
      const std::string staged = staged_of(dir, *f, target);
      int ignored = 0;
      if (target.error == 0 && regular_file(staged, ignored)) *sides[role] = staged;
    }
  }
  errno = error;
  return false;
}

}  // namespace traxelon
