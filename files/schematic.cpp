#include "files/schematic.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include "display/screen.h"
#include "files/held_signals.h"
#include "files/journal.h"
#include "files/recovery.h"
#include "files/store.h"
#include "interaction/editor.h"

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

PairRead read_pair(Page& page, const std::string& dir) {
  PairRead result;
  DirectoryLock lock(dir);
  PairView view;
  {
    HeldSignals held;
    settle(dir, view);  // when it cannot, the view names the files that hold the pair
  }
  TextModeReader text;
  if (!read_file(view.text.c_str(), [&](std::string_view chunk) { return text.take(chunk); })) {
    result.text_error = errno;
    return result;
  }
  std::string data;
  result.data = read_file(view.data.c_str(), [&](std::string_view chunk) {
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
  return save_pair(page, dir, ignored);
}

PairWrite save_pair(const Page& page, const std::string& dir, PairProblem& problem, bool backup) {
  const std::string text = picture_bytes(page);
  const std::string data = anchor_bytes(page);
  DirectoryLock lock(dir);  // waits while another editor saves or loads here
  HeldSignals held;
  const PairWrite result = write_pair(dir, text, data, problem, backup);
  if (result == PairWrite::kDone) note_on_disk(page);
  return result;
}

namespace {

// Saves for the editor: the session's first save that succeeds makes the backup.
PairWrite save_in_session(const Page& page, SaveSession& session, PairProblem& problem) {
  const PairWrite result = save_pair(page, ".", problem, !session.saved);
  if (result == PairWrite::kDone) session.saved = true;
  return result;
}

}  // namespace

std::string_view save_and_go_on(const Page& page, SaveSession& session) {
  PairProblem ignored;
  switch (save_in_session(page, session, ignored)) {
    case PairWrite::kDone:
      return rows_not_kept(page).empty() ? "Saved" : "Saved; columns 75-79 not kept";
    case PairWrite::kFirstNotOpened:
      return "Cannot open text file";
    case PairWrite::kSecondNotOpened:
      return "Cannot open data file";
    case PairWrite::kWriteFailed:
      break;
  }
  return "Error writing to file";
}

void load(Page& page, Console& con) {
  if (read_pair(page).text) screen(page, con);
}

void savedata(Page& page, Console& con, SaveSession& session) {
  PairProblem problem;
  switch (save_in_session(page, session, problem)) {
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
