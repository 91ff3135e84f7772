#include "files/schematic.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include "display/screen.h"
#include "files/store.h"
#include "interaction/editor.h"

namespace traxelon {

namespace {

constexpr int kFirstRow = 1, kLastRow = 24;
constexpr int kLineCells = 75;              // columns 0..74 are stored
constexpr int kLineReads = kLineCells + 1;  // and one more character per line
constexpr size_t kTextReads = (kLastRow - kFirstRow + 1) * kLineReads;
constexpr size_t kDataBytes = 2 * kPositions;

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
std::string picture_bytes(const Page& page) {
  std::string bytes;
  bytes.reserve(kTextReads + 24);
  auto put = [&](uint8_t ch) {
    if (ch == 10) bytes += '\r';
    bytes += static_cast<char>(ch);
  };
  for (int row = kFirstRow; row <= kLastRow; ++row) {
    for (int column = 0; column < kLineCells; ++column)
      put(static_cast<uint8_t>(page.map[column][row] & 0xFF));
    put(10);
  }
  return bytes;
}

// The 2000 entries of `occupied`, each as two bytes, low byte first.
std::string anchor_bytes(const Page& page) {
  std::string bytes;
  bytes.reserve(kDataBytes);
  for (int16_t entry : page.occupied) {
    const auto value = static_cast<uint16_t>(entry);
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
  }
  return bytes;
}

PairRead read_pair(Page& page, const std::string& dir) {
  PairRead result;
  const std::string base = dir.empty() || dir == "." ? std::string() : dir + "/";
  TextModeReader text;
  if (!read_file((base + kTextName).c_str(),
                 [&](std::string_view chunk) { return text.take(chunk); })) {
    result.text_error = errno;
    return result;
  }
  put_picture(page, text.chars());
  result.text = true;

  std::string data;
  result.data = read_file((base + kDataName).c_str(), [&](std::string_view chunk) {
    data.append(chunk.substr(0, kDataBytes - data.size()));
    return data.size() < kDataBytes;
  });
  if (result.data) put_anchors(page, data);
  return result;
}

PairWrite save_pair(const Page& page, const std::string& dir) {
  const std::string base = dir.empty() || dir == "." ? std::string() : dir + "/";
  const std::string text_path = base + kTextName, data_path = base + kDataName;
  const std::string text = picture_bytes(page);
  const std::string data = anchor_bytes(page);
  return write_pair({text_path.c_str(), text}, {data_path.c_str(), data});
}

void load(Page& page, Console& con) {
  if (read_pair(page).text) screen(page, con);
}

void savedata(Page& page, Console& con) {
  switch (save_pair(page)) {
    case PairWrite::kDone:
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
  con.exit(1);
}

}  // namespace traxelon
