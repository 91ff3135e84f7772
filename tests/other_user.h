// Other, unprivileged users for tests of what one user can do to another's files: the test
// process (root) acts as the first user, and a forked child that has dropped to another user
// and group (65534, nobody, or a third one, 65533) acts as that user, so that the kernel's
// permission checks bind it. Where root itself would pass every check, the victim is one of the
// two and the attacker the other.
//
//   if (!testing::other_user_available()) GTEST_SKIP() << testing::kNeedsRoot;
//   testing::as_other_user([&] { return symlink("/root/secret", "shared/traxelon.txt") == 0; });
//   testing::HeldLock lock("shared");  // the other user holds an flock on it until destroyed
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace traxelon::testing {

inline constexpr uid_t kOtherUid = 65534;
inline constexpr uid_t kThirdUid = 65533;  // its group has the same number
inline constexpr const char* kNeedsRoot = "acting as a second user takes root";

inline bool other_user_available() {
  return geteuid() == 0;
}

namespace detail {

inline bool become(uid_t uid) {
  return setgroups(0, nullptr) == 0 && setresgid(uid, uid, uid) == 0 &&
         setresuid(uid, uid, uid) == 0;
}

}  // namespace detail

// Runs `act` as user `uid` in a child process; whether it returned true there.
inline bool as_user(uid_t uid, const std::function<bool()>& act) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) _exit(detail::become(uid) && act() ? 0 : 1);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline bool as_other_user(const std::function<bool()>& act) {
  return as_user(kOtherUid, act);
}

// A program run as the other user, for a command line: setpriv with the same ids.
inline std::vector<std::string> other_user_command(std::vector<std::string> command) {
  command.insert(command.begin(),
                 {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
  return command;
}

// The other user holds an exclusive flock on `path` (a directory or a file it may open) from
// construction until destruction, in a child process of its own. held() says whether it got it.
class HeldLock {
 public:
  explicit HeldLock(const std::string& path, uid_t uid = kOtherUid) {
    int ready[2], release[2];
    if (pipe(ready) != 0) return;
    if (pipe(release) != 0) {
      close(ready[0]);
      close(ready[1]);
      return;
    }
    child_ = fork();
    if (child_ == 0) {
      close(ready[0]);
      close(release[1]);
      const int fd = detail::become(uid) ? open(path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
      const char ok = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
      (void)!write(ready[1], &ok, 1);
      char byte;
      (void)!read(release[0], &byte, 1);  // until the test closes its end
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char ok = 'n';
    if (child_ > 0 && read(ready[0], &ok, 1) == 1) held_ = ok == 'y';
    close(ready[0]);
  }
  ~HeldLock() {
    if (release_ >= 0) close(release_);
    if (child_ > 0) {
      int status = 0;
      while (waitpid(child_, &status, 0) < 0) {
      }
    }
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  bool held() const { return held_; }

 private:
  pid_t child_ = -1;
  int release_ = -1;
  bool held_ = false;
};

}  // namespace traxelon::testing
