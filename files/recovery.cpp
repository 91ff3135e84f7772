#include "files/recovery.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "display/endings.h"
#include "display/printable.h"
#include "files/disk.h"
#include "files/pair_names.h"
#include "files/schematic.h"
#include "files/store.h"

namespace traxelon {

namespace {

constexpr const char kDirectoryName[] = "traxelon-recovered-";
constexpr unsigned kMostRecoveries = 9999;  // numbered beside the schematic
constexpr unsigned kRandomAttempts = 100;   // random names under $TMPDIR

// A path or a line built without allocating.
class Text {
 public:
  Text& add(const char* s, size_t n) {
    for (size_t i = 0; i < n && size_ + 1 < sizeof text_; ++i) text_[size_++] = s[i];
    text_[size_] = '\0';
    return *this;
  }
  Text& add(const char* s) { return add(s, strlen(s)); }
  Text& add(unsigned number) {
    char digits[12];
    size_t n = 0;
    do {
      digits[n++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number != 0);
    while (n > 0) add(&digits[--n], 1);
    return *this;
  }
  const char* c_str() const { return text_; }
  size_t size() const { return size_; }
  void clear() {
    size_ = 0;
    text_[0] = '\0';
  }

 private:
  char text_[PATH_MAX + 256] = {};
  size_t size_ = 0;
};

// Everything the last words need, made ready before they can run.
struct Ready {
  const Page* volatile page = nullptr;
  Text here;        // the current directory, absolute
  Text elsewhere;   // $TMPDIR or /tmp
  Text here_shown;  // the two as the terminal may be given them
  Text elsewhere_shown;
  char base_text[kLongestPicture];  // the pair as the disk has it (or the start page)
  size_t base_text_size = 0;
  char base_data[kAnchorBytes];
  char text[kLongestPicture];  // the pair of the page as it is
  char data[kAnchorBytes];
  Text failure;
  Text kept;  // where the last words put the drawing
  Text line;
};

Ready ready;

// Writes file `name` into the directory open as `dir`.
bool write_file(int dir, const char* name, const char* bytes, size_t size, mode_t mode) {
  Disk& d = disk();
  const int fd = d.openat(dir, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return false;
  if (close_written(fd, write_all(fd, {bytes, size}) && d.fsync(fd) == 0)) return true;
  const int error = errno;
  d.unlinkat(dir, name, 0);
  errno = error;
  return false;
}

// Writes the pair into the directory just made as ready.kept, through a descriptor of it, so
// that nothing put in its place meanwhile is written into instead.
bool fill(mode_t file_mode, size_t text_size) {
  Disk& d = disk();
  const int dir = d.open(ready.kept.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return false;
  struct stat st {};
  bool ok = d.fstat(dir, &st) == 0 && st.st_uid == geteuid();
  if (!ok) errno = EEXIST;  // not the directory made here
  ok = ok && write_file(dir, kTextName, ready.text, text_size, file_mode);
  if (ok && !write_file(dir, kDataName, ready.data, kAnchorBytes, file_mode)) {
    const int error = errno;
    d.unlinkat(dir, kTextName, 0);
    errno = error;
    ok = false;
  }
  if (ok) d.fsync(dir);
  const int error = errno;
  d.close(dir);
  errno = error;
  return ok;
}

// Makes a new recovery directory in `parent` and writes the pair into it; false with errno when
// `parent` takes none. Beside the schematic the first free number names it; in the shared
// $TMPDIR a random suffix, so that no names another user takes there can stop it.
bool keep_in(const Text& parent, bool private_place, size_t text_size) {
  Disk& d = disk();
  const mode_t dir_mode = private_place ? 0700 : 0777;
  const mode_t file_mode = private_place ? 0600 : 0666;
  const unsigned attempts = private_place ? kRandomAttempts : kMostRecoveries;
  for (unsigned n = 1; n <= attempts; ++n) {
    Text& dir = ready.kept;
    dir.clear();
    dir.add(parent.c_str(), parent.size());
    if (dir.size() == 0 || dir.c_str()[dir.size() - 1] != '/') dir.add("/");
    dir.add(kDirectoryName);
    if (private_place) {
      char suffix[kSuffixLength];
      random_suffix(suffix);
      dir.add(suffix, kSuffixLength);
    } else {
      dir.add(n);
    }
    if (d.mkdir(dir.c_str(), dir_mode) != 0) {
      if (errno == EEXIST) continue;  // an earlier recovery, or a name taken: never written into
      dir.clear();
      return false;
    }
    if (fill(file_mode, text_size)) return true;
    const int error = errno;
    d.rmdir(dir.c_str());
    dir.clear();
    errno = error;
    return false;
  }
  ready.kept.clear();
  errno = EEXIST;
  return false;
}

void say(const Text& line) {
  tell(line.c_str(), line.size());
}

}  // namespace

void arm_recovery(const Page& page) {
  ready.page = nullptr;
  ready.failure.clear();
  ready.kept.clear();
  Page start;
  init_page(start);
  note_on_disk(start);
  const std::string here = disk().resolve(".");
  const char* tmp = std::getenv("TMPDIR");
  const std::string elsewhere = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
  ready.here.clear();
  ready.here.add(here.c_str());
  ready.here_shown.clear();
  ready.here_shown.add(without_controls(here).c_str());
  ready.elsewhere.clear();
  ready.elsewhere.add(elsewhere.c_str());
  ready.elsewhere_shown.clear();
  ready.elsewhere_shown.add(without_controls(elsewhere).c_str());
  random_suffix();  // the generator is ready before a signal handler may need it
  ready.page = &page;
  set_last_words(recovery_last_words);
}

void disarm_recovery() {
  set_last_words(nullptr);
  ready.page = nullptr;
  ready.failure.clear();
}

void note_on_disk(const Page& page) {
  if (ready.page != nullptr && ready.page != &page) return;
  ready.base_text_size = encode_picture(page, ready.base_text);
  encode_anchors(page, ready.base_data);
}

void note_failure(std::string_view line) {
  ready.failure.clear();
  ready.failure.add(line.data(), line.size());
}

std::string_view noted_failure() {
  return {ready.failure.c_str(), ready.failure.size()};
}

void recovery_last_words() {
  const int saved = errno;
  // A file size limit or a closed stream fails the write that meets it, not the process; held
  // until the end, which is near.
  sigset_t own;
  sigemptyset(&own);
  sigaddset(&own, SIGXFSZ);
  sigaddset(&own, SIGPIPE);
  sigprocmask(SIG_BLOCK, &own, nullptr);
  say(ready.failure);
  ready.failure.clear();
  const Page* page = ready.page;
  if (page != nullptr) {
    const size_t text_size = encode_picture(*page, ready.text);
    encode_anchors(*page, ready.data);
    const bool changed = text_size != ready.base_text_size ||
                         std::memcmp(ready.text, ready.base_text, text_size) != 0 ||
                         std::memcmp(ready.data, ready.base_data, kAnchorBytes) != 0;
    if (changed) {
      Text& line = ready.line;
      line.clear();
      const bool here = ready.here.size() > 0 && keep_in(ready.here, false, text_size);
      if (here || keep_in(ready.elsewhere, true, text_size)) {
        const Text& parent = here ? ready.here : ready.elsewhere;
        line.add("traxelon: the drawing is kept in ");
        line.add((here ? ready.here_shown : ready.elsewhere_shown).c_str());
        line.add(ready.kept.c_str() + parent.size());
        line.add("; to get it back, start traxelon there\n");
      } else {
        const char* reason = strerrordesc_np(errno);
        line.add("traxelon: the drawing could not be kept: ");
        line.add(reason != nullptr ? reason : "unknown error").add("\n");
      }
      say(line);
    }
  }
  errno = saved;
}

}  // namespace traxelon
