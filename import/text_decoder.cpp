#include "import/text_decoder.h"

#include <utf8proc.h>

#include <cstdlib>
#include <string_view>

#include "display/cp437.h"

namespace traxelon {

namespace {

constexpr int kTabStop = 8;

enum class TextEncoding {
  kAscii,  // nothing above 127
  kUtf8,   // UTF-8, perhaps with a few bytes that are not
  kCp437,  // one byte a character
};

// A character of a Unicode box-drawing line as the editor draws lines: - across, | up and down,
// + for every corner, tee and crossing; the diagonals as / \ X. Nothing for other characters.
std::optional<uint8_t> box_line(char32_t ch) {
  if (ch < 0x2500 || ch > 0x257F) return std::nullopt;
  switch (ch) {
    case U'─':
    case U'━':
    case U'┄':
    case U'┅':
    case U'┈':
    case U'┉':
    case U'╌':
    case U'╍':
    case U'═':
    case U'╴':
    case U'╶':
    case U'╸':
    case U'╺':
    case U'╼':
    case U'╾':
      return '-';
    case U'│':
    case U'┃':
    case U'┆':
    case U'┇':
    case U'┊':
    case U'┋':
    case U'╎':
    case U'╏':
    case U'║':
    case U'╵':
    case U'╷':
    case U'╹':
    case U'╻':
    case U'╽':
    case U'╿':
      return '|';
    case U'╱':
      return '/';
    case U'╲':
      return '\\';
    case U'╳':
      return 'X';
    default:
      return '+';
  }
}

// Lays the characters of one line into its cells.
class LineWriter {
 public:
  LineWriter(size_t line, DecodedText& out)
      : cells_(out.cells[line]), box_lines_(out.box_lines[line]), out_(out) {
    cells_.fill(' ');
  }
  ~LineWriter() {
    if (cut_) ++out_.cut_lines;
  }

  // `code`, and whether a box-drawing line became it.
  void put(uint8_t code, bool box_line = false) {
    if (column_ < wiring::kSheetColumns) {
      cells_[column_] = code;
      box_lines_[column_] = box_line;
    } else if (code != ' ' && code != 0) {
      ++out_.cut_characters;
      cut_ = true;
    }
    ++column_;
  }
  void tab() {
    do put(' ');
    while (column_ % kTabStop != 0);
  }

 private:
  std::array<uint8_t, wiring::kSheetColumns>& cells_;
  std::array<bool, wiring::kSheetColumns>& box_lines_;
  DecodedText& out_;
  size_t column_ = 0;
  bool cut_ = false;
};

void decode_cp437(std::string_view line, LineWriter& writer) {
  for (char byte : line) {
    if (byte == '\t')
      writer.tab();
    else
      writer.put(static_cast<uint8_t>(byte));
  }
}

void put_character(char32_t ch, LineWriter& writer, DecodedText& out) {
  if (ch == U'\t') return writer.tab();
  if (ch < 0x20 || ch == 0x7F) return writer.put(static_cast<uint8_t>(ch));  // as the byte
  if (auto line = box_line(ch)) return writer.put(*line, true);
  const int width = utf8proc_charwidth(static_cast<utf8proc_int32_t>(ch));
  if (width == 0) {  // a mark that did not combine: no cell of its own
    ++out.unmapped;
    return;
  }
  const auto code = cp437_from_glyph(ch);
  if (!code) ++out.unmapped;
  writer.put(code.value_or('?'));
  if (width > 1) writer.put(' ');  // a wide character keeps the columns after it in place
}

void decode_utf8(std::string_view line, LineWriter& writer, DecodedText& out) {
  // A well-formed line is first brought to composed form, so that a letter and its combining
  // accent become the one accented letter code page 437 may have; default-ignorable
  // characters (a byte order mark, joiners, variation selectors) go.
  utf8proc_uint8_t* composed = nullptr;
  const auto length = utf8proc_map(
      reinterpret_cast<const utf8proc_uint8_t*>(line.data()),
      static_cast<utf8proc_ssize_t>(line.size()), &composed,
      static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_IGNORE));
  std::string_view text = line;
  if (length >= 0) text = std::string_view(reinterpret_cast<const char*>(composed), length);
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  for (size_t i = 0; i < text.size();) {
    utf8proc_int32_t ch = -1;
    const auto n = utf8proc_iterate(bytes + i, static_cast<utf8proc_ssize_t>(text.size() - i), &ch);
    if (n <= 0) {
      ++out.bad_bytes;
      writer.put('?');
      ++i;
      continue;
    }
    put_character(static_cast<char32_t>(ch), writer, out);
    i += static_cast<size_t>(n);
  }
  std::free(composed);
}

}  // namespace

DecodedText decode_text(const std::vector<std::string>& lines) {
  DecodedText out;
  size_t well_formed = 0, bad = 0, high = 0;
  for (const std::string& line : lines) {
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(line.data());
    for (size_t i = 0; i < line.size();) {
      if (bytes[i] < 0x80) {
        ++i;
        continue;
      }
      ++high;
      utf8proc_int32_t ch = -1;
      const auto n =
          utf8proc_iterate(bytes + i, static_cast<utf8proc_ssize_t>(line.size() - i), &ch);
      if (n > 1) {
        ++well_formed;
        i += static_cast<size_t>(n);
      } else {
        ++bad;
        ++i;
      }
    }
  }
  const TextEncoding encoding = high == 0                       ? TextEncoding::kAscii
                                : bad == 0 || well_formed > bad ? TextEncoding::kUtf8
                                                                : TextEncoding::kCp437;

  for (size_t n = 0; n < out.cells.size(); ++n) {
    LineWriter writer(n, out);
    if (n >= lines.size()) continue;
    if (encoding == TextEncoding::kUtf8)
      decode_utf8(lines[n], writer, out);
    else
      decode_cp437(lines[n], writer);
  }
  return out;
}

bool looks_binary(const std::vector<std::string>& lines) {
  size_t total = 0, control = 0;
  for (const std::string& line : lines) {
    total += line.size() + 1;  // the line end
    for (unsigned char ch : line)
      if ((ch < 0x20 && ch != '\t' && ch != '\f') || ch == 0x7F) ++control;
  }
  return control > 16 && control * 16 > total;
}

}  // namespace traxelon
