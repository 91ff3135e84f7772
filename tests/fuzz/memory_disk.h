// A Disk held in memory: regular files, directories and symbolic links under one root, with
// hard links and open descriptors that outlive an unlink, as the system calls behave. Fast enough
// for a fuzz target to save and load a pair per input, and a seam for tests that want a file
// system they can look into or fail on purpose (derive and override a call).
//
// Relative paths start at the working directory, "/" unless set, or in the *at calls at the
// directory a descriptor holds open. Permission bits are checked as for the owner of every file
// (a file without 0200 cannot be written, a directory without 0200 gets no new names), never
// bypassed as for root; in a sticky directory only the owner of a name or of the directory may
// remove or replace it. New files belong to the user set with set_user (this process's own
// unless set), so that a test can plant files of another user.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/disk.h"

namespace traxelon::testing {

class MemoryDisk : public Disk {
 public:
  MemoryDisk() { entries_["/"] = make(S_IFDIR, 0755); }

  // Set-up and inspection, outside the system calls. Paths as the calls take them.
  void set_cwd(std::string dir) { cwd_ = absolute(dir); }
  void set_umask(mode_t mask) { umask_ = mask & 0777; }
  // The user who makes the files and names from now on.
  void set_user(uid_t uid, gid_t gid) {
    uid_ = uid;
    gid_ = gid;
  }
  uid_t user() const { return uid_; }
  // Creates or replaces a regular file (mode before the umask); false when its directory is
  // missing.
  bool put(std::string_view path, std::string_view bytes, mode_t mode = 0666) {
    std::string where;
    if (!walk(path, true, where) || (found(where) && kind(where) == S_IFDIR)) return false;
    auto& node = entries_[where];
    if (!node) node = make(S_IFREG, mode & ~umask_);
    node->bytes.assign(bytes);
    node->mtime = ++clock_;
    return true;
  }
  bool make_dir(std::string_view path, mode_t mode = 0777) {
    std::string where;
    if (!walk(path, false, where) || found(where)) return false;
    entries_[where] = make(S_IFDIR, mode & ~umask_);
    return true;
  }
  bool make_fifo(std::string_view path, mode_t mode = 0666) {
    std::string where;
    if (!walk(path, false, where) || found(where)) return false;
    entries_[where] = make(S_IFIFO, mode & ~umask_);
    return true;
  }
  bool symlink(std::string_view target, std::string_view path) {
    std::string where;
    if (!walk(path, false, where) || found(where)) return false;
    auto node = make(S_IFLNK, 0777);
    node->bytes.assign(target);
    entries_[where] = node;
    return true;
  }
  bool chmod(std::string_view path, mode_t mode) {
    std::string where;
    if (!walk(path, true, where) || !found(where)) return false;
    entries_[where]->mode = mode & 07777;
    return true;
  }
  // Gives `path` itself (a link is not followed) to another owner.
  bool chown(std::string_view path, uid_t uid, gid_t gid) {
    std::string where;
    if (!walk(path, false, where) || !found(where)) return false;
    entries_[where]->uid = uid;
    entries_[where]->gid = gid;
    return true;
  }
  // The bytes of the regular file `path` names (links followed); nothing when there is none.
  std::optional<std::string> get(std::string_view path) const {
    std::string where;
    if (!walk(path, true, where) || !found(where) || kind(where) != S_IFREG) return std::nullopt;
    return entries_.at(where)->bytes;
  }
  // The names directly in directory `dir`, in order.
  std::vector<std::string> names(std::string_view dir = ".") const {
    std::string where;
    std::vector<std::string> list;
    if (!walk(dir, true, where)) return list;
    const std::string prefix = where == "/" ? "/" : where + "/";
    for (auto it = entries_.upper_bound(prefix);
         it != entries_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
      if (it->first.find('/', prefix.size()) == std::string::npos)
        list.push_back(it->first.substr(prefix.size()));
    return list;
  }
  size_t open_descriptors() const { return open_.size(); }
  // Lets every open descriptor go, as the system does when a process dies.
  void close_all() { open_.clear(); }

  // The system calls.
  int openat(int dir, const char* path, int flags, mode_t mode = 0) override {
    const bool exclusive = (flags & O_CREAT) && (flags & O_EXCL);
    std::string where;
    if (!walk(dir, path, !exclusive && !(flags & O_NOFOLLOW), where)) return -1;
    if ((flags & O_NOFOLLOW) && found(where) && kind(where) == S_IFLNK) return fail(ELOOP);
    const int access = flags & O_ACCMODE;
    const bool writing = access != O_RDONLY;
    std::shared_ptr<Node> node;
    if (found(where)) {
      if (exclusive) return fail(EEXIST);
      node = entries_[where];
      if ((flags & O_DIRECTORY) && node->kind != S_IFDIR) return fail(ENOTDIR);
      if (node->kind == S_IFDIR && (writing || (flags & O_CREAT))) return fail(EISDIR);
      if (!(flags & O_PATH) &&
          ((writing && !(node->mode & S_IWUSR)) || (access != O_WRONLY && !(node->mode & S_IRUSR))))
        return fail(EACCES);
      if ((flags & O_TRUNC) && writing) {
        node->bytes.clear();
        node->mtime = ++clock_;
      }
    } else {
      if (!(flags & O_CREAT)) return fail(ENOENT);
      if (!writable_parent(where)) return -1;
      node = make(S_IFREG, mode & 07777 & ~umask_);
      entries_[where] = node;
    }
    const int fd = next_fd_++;
    open_[fd] = Open{node, 0, flags};
    return fd;
  }
  ssize_t read(int fd, void* buf, size_t count) override {
    Open* file = descriptor(fd);
    if (!file) return -1;
    if ((file->flags & O_ACCMODE) == O_WRONLY) return fail(EBADF);
    if (file->node->kind == S_IFDIR) return fail(EISDIR);
    const std::string& bytes = file->node->bytes;
    if (file->offset >= bytes.size()) return 0;
    const size_t n = std::min(count, bytes.size() - file->offset);
    std::memcpy(buf, bytes.data() + file->offset, n);
    file->offset += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(int fd, const void* buf, size_t count) override {
    Open* file = descriptor(fd);
    if (!file) return -1;
    if ((file->flags & O_ACCMODE) == O_RDONLY) return fail(EBADF);
    if (count == 0) return 0;
    std::string& bytes = file->node->bytes;
    if (file->flags & O_APPEND) file->offset = bytes.size();
    if (bytes.size() < file->offset + count) bytes.resize(file->offset + count);
    bytes.replace(file->offset, count, static_cast<const char*>(buf), count);
    file->offset += count;
    file->node->mtime = ++clock_;
    return static_cast<ssize_t>(count);
  }
  int fsync(int fd) override { return descriptor(fd) ? 0 : -1; }
  int close(int fd) override { return open_.erase(fd) ? 0 : fail(EBADF); }
  int fstat(int fd, struct stat* st) override {
    Open* file = descriptor(fd);
    if (!file) return -1;
    describe(*file->node, st);
    return 0;
  }
  int fstatat(int dir, const char* path, struct stat* st, int flags) override {
    std::string where;
    if (!walk(dir, path, !(flags & AT_SYMLINK_NOFOLLOW), where)) return -1;
    if (!found(where)) return fail(ENOENT);
    describe(*entries_[where], st);
    return 0;
  }
  int fchmod(int fd, mode_t mode) override {
    Open* file = descriptor(fd);
    if (!file) return -1;
    file->node->mode = mode & 07777;
    return 0;
  }
  int fchown(int fd, uid_t owner, gid_t group) override {
    Open* file = descriptor(fd);
    if (!file) return -1;
    if (owner != static_cast<uid_t>(-1)) file->node->uid = owner;
    if (group != static_cast<gid_t>(-1)) file->node->gid = group;
    return 0;
  }
  int renameat(int from_dir, const char* from, int to_dir, const char* to) override {
    std::string source, target;
    if (!walk(from_dir, from, false, source) || !walk(to_dir, to, false, target)) return -1;
    if (!found(source)) return fail(ENOENT);
    if (source == target) return 0;
    if (!writable_parent(source) || !writable_parent(target)) return -1;
    if (!may_remove(source) || (found(target) && !may_remove(target))) return -1;
    const bool is_dir = kind(source) == S_IFDIR;
    if (is_dir && target.compare(0, source.size() + 1, source + "/") == 0) return fail(EINVAL);
    if (source.compare(0, target.size() + 1, target + "/") == 0) return fail(ENOTEMPTY);
    if (found(target)) {
      if (entries_[target] == entries_[source]) return 0;  // two names of one file
      if (kind(target) == S_IFDIR && !is_dir) return fail(EISDIR);
      if (kind(target) != S_IFDIR && is_dir) return fail(ENOTDIR);
      if (kind(target) == S_IFDIR && !names(target).empty()) return fail(ENOTEMPTY);
      drop(target);
    }
    if (is_dir) {  // the names inside go along
      const std::string prefix = source + "/";
      std::vector<std::pair<std::string, std::shared_ptr<Node>>> inside;
      auto it = entries_.lower_bound(prefix);
      while (it != entries_.end() && it->first.compare(0, prefix.size(), prefix) == 0) {
        inside.emplace_back(target + it->first.substr(source.size()), it->second);
        it = entries_.erase(it);
      }
      for (auto& [name, node] : inside) entries_[name] = std::move(node);
    }
    entries_[target] = std::move(entries_[source]);
    entries_.erase(source);
    return 0;
  }
  int linkat(int from_dir, const char* from, int to_dir, const char* to) override {
    std::string source, target;
    if (!walk(from_dir, from, false, source)) return -1;
    if (!found(source)) return fail(ENOENT);
    if (!walk(to_dir, to, false, target)) return -1;
    if (found(target)) return fail(EEXIST);
    if (kind(source) == S_IFDIR) return fail(EPERM);
    if (!writable_parent(target)) return -1;
    entries_[target] = entries_[source];
    ++entries_[target]->links;
    return 0;
  }
  int unlinkat(int dir, const char* path, int flags) override {
    std::string where;
    if (!walk(dir, path, false, where)) return -1;
    if (!found(where)) return fail(ENOENT);
    if (flags & AT_REMOVEDIR) {
      if (kind(where) != S_IFDIR) return fail(ENOTDIR);
      if (!names(where).empty()) return fail(ENOTEMPTY);
    } else if (kind(where) == S_IFDIR) {
      return fail(EISDIR);
    }
    if (!writable_parent(where) || !may_remove(where)) return -1;
    drop(where);
    return 0;
  }
  int mkdirat(int dir, const char* path, mode_t mode) override {
    std::string where;
    if (!walk(dir, path, false, where)) return -1;
    if (found(where)) return fail(EEXIST);
    if (!writable_parent(where)) return -1;
    entries_[where] = make(S_IFDIR, mode & 07777 & ~umask_);
    return 0;
  }
  int ftruncate(int fd, off_t length) override {
    Open* file = descriptor(fd);
    if (!file) return -1;
    if ((file->flags & O_ACCMODE) == O_RDONLY || file->node->kind != S_IFREG) return fail(EINVAL);
    file->node->bytes.resize(static_cast<size_t>(length));
    file->node->mtime = ++clock_;
    return 0;
  }
  // One process: every lock is granted at once.
  int flock(int fd, int) override { return descriptor(fd) ? 0 : -1; }
  std::string readlinkat(int dir, const char* path) override {
    std::string where;
    if (!walk(dir, path, false, where)) return {};
    if (!found(where)) return fail(ENOENT), std::string();
    if (kind(where) != S_IFLNK) return fail(EINVAL), std::string();
    return entries_[where]->bytes;
  }
  std::vector<std::string> list(int dir) override {
    std::string where;
    if (!directory_path(dir, where)) return {};
    errno = 0;
    return names(where);
  }
  std::string resolve(const char* path) override {
    std::string where;
    if (!walk(path, true, where) || !found(where)) return {};
    return where;
  }

 private:
  struct Node {
    mode_t kind;
    mode_t mode;
    ino_t ino;
    nlink_t links = 1;
    uid_t uid = 0;
    gid_t gid = 0;
    long mtime = 0;     // by a clock of the disk's own: every change of a file's bytes ticks it
    std::string bytes;  // a file's contents, a link's target
  };
  struct Open {
    std::shared_ptr<Node> node;
    size_t offset;
    int flags;
  };

  std::shared_ptr<Node> make(mode_t kind, mode_t mode) {
    auto node = std::make_shared<Node>();
    node->kind = kind;
    node->mode = mode;
    node->ino = ++last_ino_;
    node->uid = uid_;
    node->gid = gid_;
    node->mtime = ++clock_;
    return node;
  }
  static int fail(int error) {
    errno = error;
    return -1;
  }
  static bool refuse(int error) {
    errno = error;
    return false;
  }
  bool found(const std::string& where) const { return entries_.count(where) != 0; }
  mode_t kind(const std::string& where) const { return entries_.at(where)->kind; }
  static std::string parent(const std::string& where) {
    const auto slash = where.rfind('/');
    return slash == 0 ? "/" : where.substr(0, slash);
  }
  bool writable_parent(const std::string& where) const {
    if (where == "/") return refuse(EBUSY);
    if (!(entries_.at(parent(where))->mode & S_IWUSR)) return refuse(EACCES);
    return true;
  }
  // In a sticky directory only the owner of the name or of the directory may take it away.
  bool may_remove(const std::string& where) const {
    const Node& dir = *entries_.at(parent(where));
    if ((dir.mode & S_ISVTX) && entries_.at(where)->uid != uid_ && dir.uid != uid_)
      return refuse(EPERM);
    return true;
  }
  void drop(const std::string& where) {
    --entries_[where]->links;
    entries_.erase(where);
  }
  Open* descriptor(int fd) {
    auto it = open_.find(fd);
    if (it == open_.end()) {
      fail(EBADF);
      return nullptr;
    }
    return &it->second;
  }
  void describe(const Node& node, struct stat* st) const {
    *st = {};
    st->st_dev = 1;
    st->st_ino = node.ino;
    st->st_mode = node.kind | node.mode;
    st->st_nlink = node.links;
    st->st_uid = node.uid;
    st->st_gid = node.gid;
    st->st_size = static_cast<off_t>(node.bytes.size());
    st->st_mtim.tv_sec = node.mtime;
    st->st_blksize = 4096;
  }
  std::string absolute(std::string_view path) const {
    return !path.empty() && path[0] == '/' ? std::string(path) : cwd_ + "/" + std::string(path);
  }

  // The absolute name of the entry `path` names, every link among its directories followed, and
  // the last one too when `follow_last`; the entry itself need not exist, its directory must.
  // False and errno as the system calls give them otherwise.
  bool walk(std::string_view path, bool follow_last, std::string& where) const {
    return walk(AT_FDCWD, path, follow_last, where);
  }
  // The absolute name of the directory open as `dir` (AT_FDCWD: the working directory).
  bool directory_path(int dir, std::string& where) const {
    if (dir == AT_FDCWD) {
      where = cwd_;
      return true;
    }
    auto it = open_.find(dir);
    if (it == open_.end()) return refuse(EBADF);
    if (it->second.node->kind != S_IFDIR) return refuse(ENOTDIR);
    for (const auto& [name, node] : entries_)
      if (node == it->second.node) {
        where = name;
        return true;
      }
    return refuse(ENOENT);  // removed while open
  }
  bool walk(int dir, std::string_view path, bool follow_last, std::string& where) const {
    if (path.empty()) return refuse(ENOENT);
    std::string from;
    if (path[0] != '/' && !directory_path(dir, from)) return false;
    std::deque<std::string> rest;
    auto push_front = [&](std::string_view text) {
      std::vector<std::string> parts;
      for (size_t at = 0; at <= text.size();) {
        size_t slash = text.find('/', at);
        if (slash == std::string_view::npos) slash = text.size();
        if (slash > at) parts.emplace_back(text.substr(at, slash - at));
        at = slash + 1;
      }
      rest.insert(rest.begin(), parts.begin(), parts.end());
    };
    const std::string start =
        path[0] == '/' ? std::string(path) : (from == "/" ? "" : from) + "/" + std::string(path);
    push_front(start);
    std::vector<std::string> done;  // the directories so far, below the root
    auto joined = [&] {
      std::string name;
      for (const auto& part : done) name += "/" + part;
      return name.empty() ? std::string("/") : name;
    };
    int links = 0;
    while (!rest.empty()) {
      std::string part = std::move(rest.front());
      rest.pop_front();
      if (part == ".") continue;
      if (part == "..") {
        if (!done.empty()) done.pop_back();
        continue;
      }
      done.push_back(part);
      const std::string name = joined();
      const bool last = rest.empty();
      auto it = entries_.find(name);
      if (it == entries_.end()) {
        if (last) break;
        return refuse(ENOENT);
      }
      if (it->second->kind == S_IFLNK && (!last || follow_last)) {
        if (++links > 40) return refuse(ELOOP);
        done.pop_back();
        const std::string target = it->second->bytes;
        if (target.empty()) return refuse(ENOENT);
        if (target[0] == '/') done.clear();
        push_front(target);
        continue;
      }
      if (!last && it->second->kind != S_IFDIR) return refuse(ENOTDIR);
    }
    where = joined();
    return true;
  }

  std::map<std::string, std::shared_ptr<Node>> entries_;
  std::map<int, Open> open_;
  std::string cwd_ = "/";
  mode_t umask_ = 022;
  uid_t uid_ = geteuid();
  gid_t gid_ = getegid();
  ino_t last_ino_ = 0;
  long clock_ = 0;
  int next_fd_ = 1000;
};

}  // namespace traxelon::testing
