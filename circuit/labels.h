// The labels of a drawing: runs of text on one row, words apart by single blanks ("R1 10k",
// "U1: V- = -12V"); two blanks or anything that is not text end a run. A text cell holds a
// character that is neither a blank nor code 0, nor a wire cell, nor a registered symbol's cell;
// a + that joins nothing is text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "page/page.h"
#include "wiring/connectivity.h"

namespace traxelon::circuit {

struct Label {
  int col = 0, row = 0;  // its first cell
  std::string text;      // its characters, code page 437 bytes, single blanks included
  int last_col() const { return col + static_cast<int>(text.size()) - 1; }
};

class Labels {
 public:
  Labels(const Page& page, const wiring::Wiring& wiring);

  // In reading order.
  const std::vector<Label>& all() const { return labels_; }
  // The label whose text cell (col, row) is, or -1 (a blank between its words included).
  int at(int col, int row) const;

 private:
  std::vector<Label> labels_;
  std::array<std::array<int16_t, kMapColumns>, kMapRows> owner_;
};

// Whether `code` may stand in a word of a label: ASCII letters and digits, _ + - . and the
// code page 437 signs for micro and ohm.
bool is_word_char(uint8_t code);

// The word of `text` that holds index `at`: the run of word characters around it; empty when
// the character there is none.
std::string_view word_at(std::string_view text, size_t at);

// The words of `text`, in order.
std::vector<std::string_view> words_of(std::string_view text);

}  // namespace traxelon::circuit
