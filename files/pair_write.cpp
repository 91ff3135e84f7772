#include "files/pair_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "display/printable.h"
#include "files/disk.h"
#include "files/journal.h"
#include "files/pair_directory.h"
#include "files/pair_names.h"
#include "files/store.h"

namespace traxelon {

namespace {

// Old files up to this size are kept in memory, to be put back when a Save fails half-way.
constexpr size_t kLongestKept = 1 << 20;
constexpr int kNameAttempts = 10;

enum class Way {
  kRename,  // a new file, renamed over the old one
  kCopy,    // a new file first, then its bytes written into the old one in place
  kDirect,  // written in place at once: no journal can be kept
};

struct Slot {
  Role role = kText;
  std::string_view bytes;
  Target target;
  Way way = Way::kDirect;
  int fd = -1;           // the file itself, open for writing (kCopy, kDirect)
  bool created = false;  // made empty in place by this Save (kDirect)
  std::string staged;    // the new file, complete before anything is replaced
  int staged_fd = -1;
  std::string kept;  // the old file under a name of its own, to become the backup
  std::string old_bytes;
  bool old_known = false;
  bool touched = false;  // the file itself has been changed
};

class PairWriter {
 public:
  PairWriter(const PairDirectory& dir, std::string_view text, std::string_view data,
             PairProblem& problem, std::vector<PairProblem>& warnings, bool backup)
      : dir_(dir), journal_(dir), problem_(problem), warnings_(warnings), backup_(backup) {
    slots_[kText].bytes = text;
    slots_[kData].role = kData;
    slots_[kData].bytes = data;
  }

  PairWrite run() {
    journaled_ = journal_.open();  // no journal: the directory takes no new file, write in place
    for (Role role : kRoles) {
      if (!prepare(slots_[role])) {
        abandon();
        return role == kText ? PairWrite::kFirstNotOpened : PairWrite::kSecondNotOpened;
      }
    }
    for (Slot& s : slots_) {
      if (!write_staged(s)) {
        abandon();
        return PairWrite::kWriteFailed;
      }
    }
    if (journaled_) {
      keep_old_files();  // to put back should the Save fail, and to become the backup
      if (!backup_) journal_.note_no_backup();
      sync_directories();
      if (!journal_.commit()) {
        fail(dir_.path(journal_.name()), errno);
        abandon();
        return PairWrite::kWriteFailed;
      }
    }
    for (Slot& s : slots_) {
      if (!install(s)) {
        // Put back what was replaced; failing that, the journal lets the next reader finish.
        if (put_back()) abandon();
        close_all();
        return PairWrite::kWriteFailed;
      }
    }
    finish();
    return PairWrite::kDone;
  }

 private:
  bool fail(const std::string& path, int error, const std::string& reason = "") {
    problem_.path = path;
    problem_.error = error;
    problem_.reason = reason;
    return false;
  }

  // Finds the file, decides how to write it and opens what that needs. False when the file
  // could not have been written.
  bool prepare(Slot& s) {
    Disk& d = disk();
    s.target = find_target(dir_, pair_name(s.role));
    const Target& t = s.target;
    if (t.error != 0) return fail(t.name, t.error);
    if (!t.refused.empty()) return fail(t.name, 0, t.refused);
    if (s.role == kData && same_file(t, slots_[kText].target, dir_.fd()))
      return fail(t.name, 0, "the same file as the picture");
    if (const std::string other = file_of_its_own(t); !other.empty())
      return fail(t.name, 0, "the same file as " + other);
    if (!t.exists) {
      if (journaled_ && on_this_disk(t)) return stage(s, Install::kRename) || fail(file(t), errno);
      s.fd = d.openat(dir_.fd(), t.path.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                      0666);
      if (s.fd < 0) return fail(file(t), errno);
      s.created = true;
      // On another file system, behind a link: the new file is copied into the one made here.
      if (journaled_) {
        s.old_known = true;
        return stage(s, Install::kCopy) || fail(file(t), errno);
      }
      return true;
    }
    const mode_t kind = t.st.st_mode & S_IFMT;
    if (kind == S_IFDIR) return fail(file(t), EISDIR);
    // A FIFO, a socket or a device is never opened: opening may wait, or act on the device.
    if (kind != S_IFREG) return fail(file(t), 0, "not a regular file");
    // O_NONBLOCK: nothing waits, should the file have turned into a FIFO meanwhile.
    s.fd = d.openat(dir_.fd(), t.path.c_str(),
                    O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (s.fd < 0) return fail(file(t), errno);
    struct stat st {};
    if (d.fstat(s.fd, &st) != 0) return fail(file(t), errno);
    if ((st.st_mode & S_IFMT) != kind || st.st_dev != t.st.st_dev || st.st_ino != t.st.st_ino)
      return fail(file(t), 0, "changed while it was being saved");
    // Renaming a new file over it would cut its other links, or give it another owner; and a
    // new file is renamed only within one file system.
    if (journaled_ && t.st.st_nlink == 1 && on_this_disk(t) && stage(s, Install::kRename)) {
      if (d.fchown(s.staged_fd, t.st.st_uid, t.st.st_gid) == 0 &&
          d.fchmod(s.staged_fd, t.st.st_mode & 07777) == 0) {
        d.close(s.fd);  // renamed over, not written
        s.fd = -1;
        return true;
      }
      drop_staged(s);
    }
    // Written in place: what it holds now is kept, to be put back should the Save fail.
    read_old(s);
    return !journaled_ || stage(s, Install::kCopy) || fail(file(t), errno);
  }

  // The file a target is, for a message: where its links lead.
  std::string file(const Target& t) const {
    return !t.path.empty() && t.path[0] == '/' ? t.path : dir_.path(t.path);
  }

  // The name of the backup or of a file a Save makes for itself that the target is, by
  // identity or by place; empty when it is none of them.
  std::string file_of_its_own(const Target& t) const {
    Disk& d = disk();
    for (Role role : kRoles) {
      struct stat st {};
      if (t.exists && d.fstatat(dir_.fd(), backup_name(role), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISREG(st.st_mode) && st.st_dev == t.st.st_dev && st.st_ino == t.st.st_ino)
        return backup_name(role);
    }
    const std::string base = base_of(t.path);
    if ((base == kTextBackupName || base == kDataBackupName || internal_name(base)) &&
        same_place(dir_.fd(), t.path, dir_.stat(), base))
      return base;
    return {};
  }

  // Whether the target is (or, missing, would be) on the file system of the pair's directory,
  // where a new file made there can be renamed over it.
  bool on_this_disk(const Target& t) const {
    struct stat st = t.st;
    if (!t.exists && disk().fstatat(dir_.fd(), directory_of(t.path).c_str(), &st, 0) != 0)
      return false;
    return st.st_dev == dir_.stat().st_dev;
  }

  void read_old(Slot& s) {
    s.old_known = read_whole(dir_.fd(), s.target.path, kLongestKept, s.old_bytes);
  }

  // Creates the new file of `s`, named in the journal first.
  bool stage(Slot& s, Install install) {
    Disk& d = disk();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      const std::string suffix = random_suffix();
      const std::string path = staged_name(s.role, suffix);
      struct stat st {};
      if (d.fstatat(dir_.fd(), path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
      if (!journal_.note_new(s.role, install, suffix)) return false;
      // A copy's bytes go into the old file: until then no one else may read them.
      const mode_t mode = install == Install::kCopy ? 0600 : 0666;
      s.staged_fd = d.openat(dir_.fd(), path.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      if (s.staged_fd >= 0) {
        s.staged = path;
        s.way = install == Install::kRename ? Way::kRename : Way::kCopy;
        return true;
      }
      if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
  }

  void drop_staged(Slot& s) {
    Disk& d = disk();
    if (s.staged_fd >= 0) d.close(s.staged_fd);
    s.staged_fd = -1;
    if (!s.staged.empty()) d.unlinkat(dir_.fd(), s.staged.c_str(), 0);
    s.staged.clear();
  }

  bool write_staged(Slot& s) {
    Disk& d = disk();
    if (s.staged_fd < 0) return true;
    const bool ok =
        close_written(s.staged_fd, write_all(s.staged_fd, s.bytes) && d.fsync(s.staged_fd) == 0);
    s.staged_fd = -1;
    return ok || fail(file(s.target), errno);
  }

  // The old files under names of their own, to become the backup once the new pair is in place,
  // and to be put back should it fail. A file renamed over keeps its old self by a second link;
  // one written in place (or where the system has no hard links) by a copy. Best effort: with
  // any of them missing, there is no backup and the earlier one stays. Where the backup names
  // cannot take a whole pair (another user holds one of them), there is no backup, and a line
  // says so.
  void keep_old_files() {
    Disk& d = disk();
    if (!slots_[kText].target.exists && !slots_[kData].target.exists) return;
    if (PairProblem blocked; !backup_possible(dir_, blocked)) {
      warnings_.push_back(blocked);
      journal_.note_no_backup();
      return;
    }
    bool whole = true;
    for (Slot& s : slots_) {
      if (!s.target.exists || !whole) continue;
      whole = false;
      for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string suffix = random_suffix();
        const std::string path = kept_name(s.role, suffix);
        struct stat st {};
        if (d.fstatat(dir_.fd(), path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
        if (journal_.note_old(s.role, suffix) && keep_old(s, path)) {
          s.kept = path;
          whole = true;
        }
        break;
      }
    }
    if (whole) return;
    for (Slot& s : slots_) {
      if (!s.kept.empty()) d.unlinkat(dir_.fd(), s.kept.c_str(), 0);
      s.kept.clear();
    }
    journal_.note_no_backup();
  }

  // Keeps the old file of `s` at `path`: a second link when it is renamed over, else a copy.
  bool keep_old(Slot& s, const std::string& path) {
    if (s.way == Way::kRename) {
      if (disk().linkat(dir_.fd(), s.target.path.c_str(), dir_.fd(), path.c_str()) == 0)
        return true;
      read_old(s);  // no hard links here
    }
    return s.old_known && copy_old(s, path);
  }

  bool copy_old(const Slot& s, const std::string& path) {
    Disk& d = disk();
    const int fd = d.openat(dir_.fd(), path.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    d.fchown(fd, s.target.st.st_uid, s.target.st.st_gid);  // as far as we may
    const bool ok = close_written(fd, d.fchmod(fd, s.target.st.st_mode & 0777) == 0 &&
                                          write_all(fd, s.old_bytes) && d.fsync(fd) == 0);
    if (!ok) d.unlinkat(dir_.fd(), path.c_str(), 0);
    return ok;
  }

  // The pair's directory, and where a link led a new file out of it, that directory too.
  void sync_directories() {
    sync_directory(".", dir_.fd());
    for (const Slot& s : slots_) {
      const std::string where = directory_of(s.target.path);
      if (s.way == Way::kRename && where != ".") sync_directory(where, dir_.fd());
    }
  }

  // Puts the new file of `s` in place.
  bool install(Slot& s) {
    Disk& d = disk();
    if (s.way == Way::kRename) {
      if (d.renameat(dir_.fd(), s.staged.c_str(), dir_.fd(), s.target.path.c_str()) != 0)
        return fail(file(s.target), errno);
      s.staged.clear();
      s.touched = true;
      return true;
    }
    s.touched = true;
    const bool ok = close_written(
        s.fd, d.ftruncate(s.fd, 0) == 0 && write_all(s.fd, s.bytes) && d.fsync(s.fd) == 0);
    s.fd = -1;
    return ok || fail(file(s.target), errno);
  }

  // Makes the files this Save changed what they were before it; false when one cannot be.
  bool put_back() {
    Disk& d = disk();
    bool ok = true;
    for (Slot& s : slots_) {
      if (!s.touched) continue;
      if (!s.target.exists) {
        if (d.unlinkat(dir_.fd(), s.target.path.c_str(), 0) != 0 && errno != ENOENT) ok = false;
        s.created = false;
      } else if (!s.kept.empty() && s.way == Way::kRename) {
        if (d.renameat(dir_.fd(), s.kept.c_str(), dir_.fd(), s.target.path.c_str()) != 0)
          ok = false;
        s.kept.clear();
      } else if (!s.old_known || !overwrite_file(dir_.fd(), s.target.path, s.old_bytes)) {
        ok = false;
      }
    }
    return ok;
  }

  void close_all() {
    Disk& d = disk();
    for (Slot& s : slots_) {
      if (s.fd >= 0) d.close(s.fd);
      if (s.staged_fd >= 0) d.close(s.staged_fd);
      s.fd = s.staged_fd = -1;
    }
  }

  // Removes every file this Save made; what it replaced is as it was.
  void abandon() {
    Disk& d = disk();
    close_all();
    for (Slot& s : slots_) {
      drop_staged(s);
      if (!s.kept.empty()) d.unlinkat(dir_.fd(), s.kept.c_str(), 0);
      if (s.created) d.unlinkat(dir_.fd(), s.target.path.c_str(), 0);
    }
    journal_.remove();
  }

  void finish() {
    std::string kept[2];
    for (Slot& s : slots_) {
      if (s.way == Way::kCopy) drop_staged(s);
      kept[s.role] = s.kept;
    }
    if (backup_) {
      place_backups(dir_, kept, warnings_);
    } else {
      for (const std::string& old : kept)
        if (!old.empty()) disk().unlinkat(dir_.fd(), old.c_str(), 0);
    }
    sync_directories();
    journal_.remove();
  }

  const PairDirectory& dir_;
  JournalWriter journal_;
  PairProblem& problem_;
  std::vector<PairProblem>& warnings_;
  bool backup_;
  bool journaled_ = false;
  Slot slots_[2];
};

}  // namespace

std::string reason_of(const PairProblem& problem) {
  return problem.error != 0 ? std::strerror(problem.error) : problem.reason;
}

std::string describe(const PairProblem& problem) {
  std::string path = problem.path;
  if (path.empty() || path[0] != '/') {
    const std::string here = disk().resolve(".");
    if (!here.empty()) path = path.empty() || path == "." ? here : in_directory(here, path);
  }
  return "traxelon: " + without_controls(path) + ": " + without_controls(reason_of(problem)) + "\n";
}

PairWrite write_pair(const PairDirectory& dir, std::string_view text, std::string_view data,
                     PairProblem& problem, std::vector<PairProblem>& warnings, bool backup) {
  PairView view;
  if (!settle(dir, view, warnings)) {
    problem = PairProblem{dir.path(view.unfinished), errno, ""};
    return PairWrite::kFirstNotOpened;
  }
  return PairWriter(dir, text, data, problem, warnings, backup).run();
}

}  // namespace traxelon
