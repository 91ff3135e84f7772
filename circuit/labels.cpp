/*
 * Cuts the rows of a page into runs of text and splits such text into words. The constructor walks
 * the sheet row by row, makes a Label of each run and writes its index into owner_, which at()
 * reads back. The two must stay in step: an index in owner_ is a position in labels_.
 */
#include "circuit/labels.h"

#include "circuit/ascii.h"
#include "wiring/sheet.h"

namespace traxelon::circuit {

namespace {

bool is_text(const Page& page, const wiring::Wiring& wiring, int col, int row) {
  const uint8_t code = wiring::sheet_code(page, col, row);
  if (code == ' ' || code == 0 || wiring.component_at(col, row) >= 0) return false;
  if (!wiring.is_wire(col, row)) return true;
  return code == '+' && wiring.joins(col, row) == wiring::kNoSides;
}

}  // namespace

Labels::Labels(const Page& page, const wiring::Wiring& wiring) {
  // Cells outside every label, rows beyond the sheet included, must read -1; owner_ has no
  // initializer of its own.
  for (auto& line : owner_) line.fill(-1);
  for (int row = wiring::kSheetTop; row <= wiring::kSheetBottom; ++row) {
    int col = 0;
    while (col < wiring::kSheetColumns) {
      if (!is_text(page, wiring, col, row)) {
        ++col;
        continue;
      }
      Label label{col, row, {}};
      int end = col;  // one past the last text cell taken
      for (int c = col; c < wiring::kSheetColumns; ++c) {
        if (is_text(page, wiring, c, row)) {
          end = c + 1;
        } else if (!(c == end && wiring::sheet_code(page, c, row) == ' ' &&
                     is_text(page, wiring, c + 1, row))) {
          break;  // a single blank between two words belongs to the run
        }
      }
      // Taken before the push_back below, so it is the position the label will have.
      const auto index = static_cast<int16_t>(labels_.size());
      for (int c = col; c < end; ++c) {
        // The blank between two words is copied too, so character i of the text stands at column
        // col + i, as last_col() relies on.
        label.text += static_cast<char>(wiring::sheet_code(page, c, row));
        owner_[row][c] = index;
      }
      labels_.push_back(std::move(label));
      col = end;
    }
  }
}

int Labels::at(int col, int row) const {
  return col >= 0 && col < kMapColumns && row >= 0 && row < kMapRows ? owner_[row][col] : -1;
}

bool is_word_char(uint8_t code) {
  const auto c = static_cast<char>(code);
  return is_alnum(c) || c == '_' || c == '+' || c == '-' || c == '.' || c == kMicro || c == kOhm;
}

std::string_view word_at(std::string_view text, size_t at) {
  auto word = [&](size_t i) { return is_word_char(static_cast<uint8_t>(text[i])); };
  if (at >= text.size() || !word(at)) return {};
  size_t first = at, last = at;
  while (first > 0 && word(first - 1)) --first;
  while (last + 1 < text.size() && word(last + 1)) ++last;
  return text.substr(first, last - first + 1);
}

std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  for (size_t i = 0; i < text.size();) {
    const std::string_view word = word_at(text, i);
    if (word.empty()) {
      ++i;
      continue;
    }
    words.push_back(word);
    // The word is a view into text, so the pointer difference is its offset: in "R1 10k" the word
    // "10k" starts at 3, and i moves on to 6.
    i = static_cast<size_t>(word.data() - text.data()) + word.size();
  }
  return words;
}

}  // namespace traxelon::circuit
