#include "files/pair_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/disk.h"
#include "files/store.h"

namespace traxelon {

namespace {

// How often a busy lock is tried again: soon at first, then every tenth of a second.
constexpr std::chrono::milliseconds kFirstRetry{5}, kLastRetry{100};
// Another editor's Save or Load holds the lock for milliseconds: for this long it is tried again
// quietly, before the wait shows (or takes input in, in the editor).
constexpr std::chrono::milliseconds kQuietWait{250};

}  // namespace

void LockWait::pause(Clock::time_point until) {
  const auto left = until - now();
  if (left <= Clock::duration::zero()) return;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  timespec t{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

LockWait& sleeping_wait() {
  static LockWait wait;
  return wait;
}

PairDirectory::~PairDirectory() {
  if (fd_ >= 0) disk().close(fd_);
}

bool PairDirectory::open(const std::string& dir) {
  Disk& d = disk();
  given_ = dir.empty() ? "." : dir;
  fd_ = d.open(given_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A directory that may be searched but not read: its names are still found, though it can be
  // neither locked nor listed.
  if (fd_ < 0 && errno == EACCES) fd_ = d.open(given_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return false;
  if (d.fstat(fd_, &st_) == 0) return true;
  const int error = errno;
  d.close(fd_);
  fd_ = -1;
  errno = error;
  return false;
}

PairDirectory::Lock PairDirectory::lock(LockWait& wait) {
  Disk& d = disk();
  auto attempt = [&] {
    while (d.flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      return errno == EWOULDBLOCK ? Lock::kTimedOut : Lock::kNone;  // kNone: no locks here
    }
    return Lock::kHeld;
  };
  Lock got = attempt();
  if (got != Lock::kTimedOut) return got;
  LockWait& quiet = sleeping_wait();
  const LockWait::Clock::time_point quiet_until = quiet.now() + kQuietWait;
  for (std::chrono::milliseconds retry = kFirstRetry; quiet.now() < quiet_until;
       retry = std::min(retry * 2, kLastRetry)) {
    quiet.pause(std::min(quiet.now() + retry, quiet_until));
    if ((got = attempt()) != Lock::kTimedOut) return got;
  }
  // Busy: try again now and then until the patience runs out.
  struct Waiting {
    LockWait& wait;
    ~Waiting() { wait.end(); }
  } waiting{wait};
  wait.begin(shown());
  const LockWait::Clock::time_point deadline = wait.now() + kLockPatience;
  std::chrono::milliseconds retry = kFirstRetry;
  while (wait.now() < deadline) {
    wait.pause(std::min<LockWait::Clock::time_point>(wait.now() + retry, deadline));
    if ((got = attempt()) != Lock::kTimedOut) return got;
    retry = std::min(retry * 2, kLastRetry);
  }
  return Lock::kTimedOut;
}

std::string PairDirectory::path(std::string_view name) const {
  return in_directory(given_, name);
}

std::string PairDirectory::shown() const {
  const std::string absolute = disk().resolve(given_.c_str());
  return absolute.empty() ? given_ : absolute;
}

bool PairDirectory::may_replace(const struct stat& st) const {
  return !sticky() || st.st_uid == geteuid() || st_.st_uid == geteuid();
}

bool link_trusted(const struct stat& dir, uid_t owner) {
  const bool shared = (dir.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  return !shared || owner == geteuid() || owner == dir.st_uid;
}

}  // namespace traxelon
