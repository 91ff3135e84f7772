// Turning the lines of a plain-text drawing into code page 437 cells: UTF-8 or code page 437
// bytes, tabs expanded to every 8th column, Unicode box-drawing lines back to -, | and +, and
// every character without a code page 437 code as '?'.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "import/source_file.h"
#include "wiring/sheet.h"

namespace traxelon {

// Per cell of rows 1..24, columns 0..74 ([line][column]): whether it was a Unicode box-drawing
// line, now -, | or +.
using LineCells = std::array<std::array<bool, wiring::kSheetColumns>, kImportLines>;

struct DecodedText {
  // The cells of rows 1..24, columns 0..74: [line][column]; blank where the text has nothing.
  std::array<std::array<uint8_t, wiring::kSheetColumns>, kImportLines> cells;
  LineCells box_lines{};
  size_t cut_characters = 0;  // characters other than blanks past column 75
  size_t cut_lines = 0;       // lines that had some
  size_t unmapped = 0;        // characters without a code page 437 code: '?', or left out when
                              // they take no column of their own (a combining mark)
  size_t bad_bytes = 0;       // bytes that are not UTF-8 in a text taken as UTF-8: '?' each
};

// Chooses the encoding from all of the lines: UTF-8 when every byte above 127 belongs to a
// well-formed UTF-8 sequence, or when such sequences outnumber the bytes that do not; code page
// 437 otherwise.
DecodedText decode_text(const std::vector<std::string>& lines);

// Whether the bytes look like a binary file rather than text: more than 16 control characters
// other than tab and form feed, and more than one byte in 16. (A drawing saved by the editor holds
// a code 0 for each tall box, far fewer.)
bool looks_binary(const std::vector<std::string>& lines);

}  // namespace traxelon
