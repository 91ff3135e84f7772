// The directory of a pair, held open while the pair is read or written. Every name of the pair
// and of what Save keeps beside it is looked up relative to it, so that the directory being
// renamed or replaced meanwhile changes nothing; its lock is taken on it; and what it is (who
// owns it, who else may write to it) decides which of its symbolic links are followed.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <string_view>

namespace traxelon {

// How long a reader or writer of a pair waits while another process holds the directory's
// lock. Two editors take turns within milliseconds; a lock held longer is another program's (or
// another user's), and waiting for it for ever would hang the editor and every command.
inline constexpr std::chrono::seconds kLockPatience{5};

// How the wait for the lock passes the time. This one sleeps; the editor's shows that it waits
// and ends on the break key.
class LockWait {
 public:
  using Clock = std::chrono::steady_clock;
  virtual ~LockWait() = default;
  virtual Clock::time_point now() const { return Clock::now(); }
  // Returns at `until`, or sooner.
  virtual void pause(Clock::time_point until);
  // The lock is busy: the wait begins; and it is over, one way or the other.
  virtual void begin(const std::string& dir) { (void)dir; }
  virtual void end() {}
};

// A LockWait that sleeps, for the commands.
LockWait& sleeping_wait();

class PairDirectory {
 public:
  enum class Lock {
    kHeld,     // this process holds it
    kNone,     // the file system has no locks: go on without
    kTimedOut  // another process held it for all of kLockPatience
  };

  PairDirectory() = default;
  ~PairDirectory();  // closes the directory, which lets the lock go
  PairDirectory(const PairDirectory&) = delete;
  PairDirectory& operator=(const PairDirectory&) = delete;

  // Opens `dir` ("" or "." for the current directory); false (errno set) when it cannot be.
  bool open(const std::string& dir);
  // Takes the lock, waiting as `wait` does while another process holds it.
  Lock lock(LockWait& wait);

  int fd() const { return fd_; }
  const struct stat& stat() const { return st_; }
  // `name` in the directory, as the directory was given (for messages).
  std::string path(std::string_view name) const;
  // The directory as given, absolute when it can be made so.
  std::string shown() const;

  // Whether anyone but its owner may write to it (its group or all others).
  bool shared() const { return (st_.st_mode & (S_IWGRP | S_IWOTH)) != 0; }
  // Whether a name in it may be taken away by its owner and the directory's owner only.
  bool sticky() const { return (st_.st_mode & S_ISVTX) != 0; }
  // Whether this user may rename over or remove the entry `st` (as far as ownership goes).
  bool may_replace(const struct stat& st) const;

 private:
  std::string given_;
  int fd_ = -1;
  struct stat st_ {};
};

// Whether a symbolic link owned by `owner`, in a directory described by `dir`, may be followed:
// in a directory others than its owner may write to, only a link of this user's or of the
// directory's owner, as the kernel's protected symlinks allow in sticky directories.
bool link_trusted(const struct stat& dir, uid_t owner);

}  // namespace traxelon
