#include "files/schematic.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include "display/endings.h"
#include "display/menu_message.h"
#include "display/printable.h"
#include "display/screen.h"
#include "files/journal.h"
#include "files/pair_directory.h"
#include "files/recovery.h"
#include "files/store.h"

namespace traxelon {

namespace {

constexpr int kFirstRow = 1, kLastRow = 24;
constexpr int kLineCells = 75;              // columns 0..74 are stored
constexpr int kLineReads = kLineCells + 1;  // and one more character per line
constexpr size_t kTextReads = (kLastRow - kFirstRow + 1) * kLineReads;

// The characters a text-mode reader delivers from the file: every 13 dropped wherever it
// stands, nothing from a 26 on. Keeps only as many as the picture reads.
class TextModeReader {
 public:
  // Takes the next chunk of the file; false once no more is needed.
  bool take(std::string_view chunk) {
    for (char ch : chunk) {
      if (ch == 26) return false;
      if (ch == 13) continue;
      chars_ += ch;
      if (chars_.size() == kTextReads) return false;
    }
    return true;
  }
  const std::string& chars() const { return chars_; }

 private:
  std::string chars_;
};

// Each line is read as 75 characters and one more that is dropped, whatever it is. A cell left
// without a character, the file having ended, becomes a blank.
void put_picture(Page& page, const std::string& chars) {
  size_t next = 0;
  for (int row = kFirstRow; row <= kLastRow; ++row) {
    for (int column = 0; column < kLineCells; ++column, ++next)
      page.map[column][row] = next < chars.size() ? static_cast<uint8_t>(chars[next]) : 32;
    ++next;  // the line end
  }
}

// Replaces the bytes of `occupied` that the data file has, low byte first.
void put_anchors(Page& page, std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    auto entry = static_cast<uint16_t>(page.occupied[i / 2]);
    const auto byte = static_cast<uint8_t>(bytes[i]);
    entry = i % 2 == 0 ? static_cast<uint16_t>((entry & 0xFF00) | byte)
                       : static_cast<uint16_t>((entry & 0x00FF) | byte << 8);
    page.occupied[i / 2] = static_cast<int16_t>(entry);
  }
}

// Why a lock was not had.
std::string lock_reason() {
  return "another process holds the lock on this directory (waited " +
         std::to_string(kLockPatience.count()) + " seconds)";
}

// `what` and why, for the menu bar: that another process holds the lock on `dir`, the start of a
// long directory name left out so that the row holds it.
std::string held_elsewhere(std::string_view what, const std::string& dir) {
  const std::string text = std::string(what) + ": another process holds the lock on ";
  const std::string shown = screen_text(dir);
  const size_t room = kColumns - text.size();
  if (shown.size() <= room) return text + shown;
  return text + "..." + shown.substr(shown.size() - (room - 3));
}

// Lines for standard error, said when the editor ends (the terminal shows the page till then),
// each once however many Loads and Saves of the session find it.
void tell_later(Console& con, const std::vector<PairProblem>& warnings) {
  for (const PairProblem& w : warnings) con.err_once(describe(w));
}

// The editor's wait for the lock: the menu bar row says so, the screen stays up to date and the
// break key ends the editor as it always does; what else arrives meanwhile waits its turn.
class ConsoleLockWait final : public LockWait {
 public:
  explicit ConsoleLockWait(Console& con) : con_(con) {}
  Clock::time_point now() const override { return con_.now(); }
  void pause(Clock::time_point until) override { con_.pause_until(until); }
  void begin(const std::string& dir) override {
    dir_ = dir;
    shown_.hold(con_, held_elsewhere("Waiting", dir));
  }
  void end() override { shown_.dismiss(con_); }
  // The directory the wait was for (empty when it never waited).
  const std::string& shown_dir() const { return dir_; }

 private:
  Console& con_;
  std::string dir_;
  MenuMessage shown_;
};

}  // namespace

// The text file as a text-mode writer stores it: every byte 10 becomes 13, 10.
size_t encode_picture(const Page& page, char* out) {
  size_t n = 0;
  auto put = [&](uint8_t ch) {
    if (ch == 10) out[n++] = '\r';
    out[n++] = static_cast<char>(ch);
  };
  for (int row = kFirstRow; row <= kLastRow; ++row) {
    for (int column = 0; column < kLineCells; ++column)
      put(static_cast<uint8_t>(page.map[column][row] & 0xFF));
    put(10);
  }
  return n;
}

// The 2000 entries of `occupied`, each as two bytes, low byte first.
void encode_anchors(const Page& page, char* out) {
  for (size_t i = 0; i < kPositions; ++i) {
    const auto value = static_cast<uint16_t>(page.occupied[i]);
    out[2 * i] = static_cast<char>(value & 0xFF);
    out[2 * i + 1] = static_cast<char>(value >> 8);
  }
}

std::vector<int> rows_not_kept(const Page& page) {
  std::vector<int> rows;
  for (int row = kFirstRow; row <= kLastRow; ++row) {
    for (int column = kLineCells; column < kColumns; ++column) {
      const int16_t cell = page.map[column][row];
      if (cell != ' ' && cell != 0) {
        rows.push_back(row);
        break;
      }
    }
  }
  return rows;
}

std::string picture_bytes(const Page& page) {
  std::string bytes(kLongestPicture, '\0');
  bytes.resize(encode_picture(page, bytes.data()));
  return bytes;
}

std::string anchor_bytes(const Page& page) {
  std::string bytes(kAnchorBytes, '\0');
  encode_anchors(page, bytes.data());
  return bytes;
}

PairRead read_pair(Page& page, const std::string& dir, LockWait& wait) {
  PairRead result;
  PairDirectory pd;
  if (!pd.open(dir)) {
    result.text_error = errno;
    return result;
  }
  if (pd.lock(wait) == PairDirectory::Lock::kTimedOut) {
    result.locked = true;
    result.text_reason = lock_reason();
    return result;
  }
  PairView view;
  {
    HeldSignals held;
    settle(pd, view, result.warnings);  // when it cannot, the view names the files that hold it
  }
  const Target text_file = find_target(pd, view.text);
  if (!text_file.refused.empty()) {
    result.text_reason = text_file.refused;
    return result;
  }
  TextModeReader text;
  if (text_file.error != 0 ||
      !read_file_at(pd.fd(), text_file.path.c_str(),
                    [&](std::string_view chunk) { return text.take(chunk); })) {
    result.text_error = text_file.error != 0 ? text_file.error : errno;
    return result;
  }
  const Target data_file = find_target(pd, view.data);
  if (!data_file.refused.empty()) result.warnings.push_back({data_file.name, 0, data_file.refused});
  std::string data;
  result.data = data_file.error == 0 && data_file.refused.empty() &&
                read_file_at(pd.fd(), data_file.path.c_str(), [&](std::string_view chunk) {
                  data.append(chunk.substr(0, kAnchorBytes - data.size()));
                  return data.size() < kAnchorBytes;
                });
  HeldSignals held;  // an ending meanwhile keeps the page as it was or as it is now
  put_picture(page, text.chars());
  result.text = true;
  if (result.data) put_anchors(page, data);
  note_on_disk(page);
  return result;
}

PairWrite save_pair(const Page& page, const std::string& dir) {
  PairProblem ignored;
  std::vector<PairProblem> unheard;
  return save_pair(page, dir, ignored, unheard);
}

PairWrite save_pair(const Page& page, const std::string& dir, PairProblem& problem,
                    std::vector<PairProblem>& warnings, LockWait& wait, bool backup) {
  const std::string text = picture_bytes(page);
  const std::string data = anchor_bytes(page);
  PairDirectory pd;
  if (!pd.open(dir)) {
    problem = {dir, errno, ""};
    return PairWrite::kFirstNotOpened;
  }
  // Waits while another editor saves or loads here, as long as it may.
  if (pd.lock(wait) == PairDirectory::Lock::kTimedOut) {
    problem = {pd.shown(), 0, lock_reason()};
    return PairWrite::kLocked;
  }
  HeldSignals held;
  const PairWrite result = write_pair(pd, text, data, problem, warnings, backup);
  if (result == PairWrite::kDone) note_on_disk(page);
  return result;
}

namespace {

// A Save from the editor, into the current directory: it waits for the lock as the editor does,
// leaves its warnings to be said when the editor ends, and only the session's first save that
// succeeds makes the backup.
PairWrite editor_save(const Page& page, Console& con, SaveSession& session, PairProblem& problem) {
  std::vector<PairProblem> warnings;
  ConsoleLockWait wait(con);
  const PairWrite result = save_pair(page, ".", problem, warnings, wait, !session.saved);
  tell_later(con, warnings);
  if (result == PairWrite::kDone) session.saved = true;
  return result;
}

}  // namespace

std::string save_and_go_on(const Page& page, Console& con, SaveSession& session) {
  PairProblem problem;
  switch (editor_save(page, con, session, problem)) {
    case PairWrite::kDone:
      return rows_not_kept(page).empty() ? "Saved" : "Saved; columns 75-79 not kept";
    case PairWrite::kFirstNotOpened:
      return "Cannot open text file";
    case PairWrite::kSecondNotOpened:
      return "Cannot open data file";
    case PairWrite::kLocked:
      return held_elsewhere("Not saved", problem.path);
    case PairWrite::kWriteFailed:
      break;
  }
  return "Error writing to file";
}

std::string load(Page& page, Console& con) {
  ConsoleLockWait wait(con);
  const PairRead read = read_pair(page, ".", wait);
  tell_later(con, read.warnings);
  if (read.locked) return held_elsewhere("Not loaded", wait.shown_dir());
  if (read.text) screen(page, con);
  return {};
}

void savedata(Page& page, Console& con, SaveSession& session) {
  PairProblem problem;
  switch (editor_save(page, con, session, problem)) {
    case PairWrite::kDone:
      if (const std::vector<int> rows = rows_not_kept(page); !rows.empty()) {
        std::string line = rows.size() == 1 ? "traxelon: columns 75-79 of row "
                                            : "traxelon: columns 75-79 of rows ";
        for (size_t i = 0; i < rows.size(); ++i)
          line += (i == 0 ? "" : ", ") + std::to_string(rows[i]);
        con.err(line + " were not saved (traxelon.txt keeps columns 0-74)\n");
      }
      quit(con);
    case PairWrite::kFirstNotOpened:
    case PairWrite::kLocked:
      con.err("Cannot open text file.\n");
      break;
    case PairWrite::kSecondNotOpened:
      con.err("Cannot open data file.\n");
      break;
    case PairWrite::kWriteFailed:
      con.out("Error writing to file");
      break;
  }
  note_failure(describe(problem));
  con.exit(1);
}

}  // namespace traxelon
