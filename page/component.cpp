#include "page/component.h"

namespace traxelon {

namespace {

constexpr int16_t kBlank = ' ';

}  // namespace

// Each record: its length, then (character, dx, dy) per cell in the order they are stamped.
// clang-format off
constexpr std::array<Record, kRecords> component = {{
    // 0, menu R ->: horizontal resistor, to the right of the reference point.
    Record{40,
           '+', 1, 0,   '-', 2, 0,   '-', 3, 0,   '-', 4, 0,   '\\', 5, 0,  '/', 6, 0,
           '\\', 7, 0,  '/', 8, 0,   '\\', 9, 0,  '-', 10, 0,  '-', 11, 0,  '-', 12, 0,
           '+', 13, 0},
    // 1, menu R v: vertical resistor, below.
    Record{22,
           '+', 0, 1,   '|', 0, 2,   '\\', 0, 3,  '/', 0, 4,   '\\', 0, 5,  '|', 0, 6,
           '+', 0, 7},
    // 2, menu C ->: horizontal capacitor; the blank clears the gap between the plates.
    Record{40,
           '+', 1, 0,   '-', 2, 0,   '-', 3, 0,   '-', 4, 0,   '-', 5, 0,   '|', 6, 0,
           kBlank, 7, 0, '|', 8, 0,  '-', 9, 0,   '-', 10, 0,  '-', 11, 0,  '-', 12, 0,
           '+', 13, 0},
    // 3, menu C v: vertical capacitor.
    Record{34,
           '+', 0, 1,   '|', 0, 2,   '-', -1, 3,  '-', 0, 3,   '-', 1, 3,   '-', -1, 4,
           '-', 0, 4,   '-', 1, 4,   '|', 0, 5,   '|', 0, 6,   '+', 0, 7},
    // 4, menu D ->: horizontal diode.
    Record{40,
           '+', 1, 0,   '-', 2, 0,   '-', 3, 0,   '-', 4, 0,   '-', 5, 0,   '|', 6, 0,
           '<', 7, 0,   '-', 8, 0,   '-', 9, 0,   '-', 10, 0,  '-', 11, 0,  '-', 12, 0,
           '+', 13, 0},
    // 5, menu D v: vertical diode.
    Record{28,
           '+', 0, 1,   '|', 0, 2,   '-', -1, 3,  '-', 0, 3,   '-', 1, 3,   '^', 0, 4,
           '|', 0, 5,   '|', 0, 6,   '+', 0, 7},
    // 6, menu T ->: transistor, base lead on the left.
    Record{28,
           '-', 1, 0,   'B', 2, 0,   '|', 3, 0,   '|', 3, 1,   '|', 3, -1,  '/', 4, -1,
           '\\', 4, 1,  'E', 6, 2,   'C', 6, -2},
    // 7, menu T ^: transistor, base lead at the bottom.
    Record{37,
           '|', 0, -1,  '_', 0, -2,  '_', -1, -2, '_', 1, -2,  '\\', -2, -2, '/', 2, -2,
           'E', -4, -3, 'C', 4, -3,  '-', -5, -3, '-', -6, -3, '-', 5, -3,  '-', 6, -3},
    // 8, menu T v: transistor, base lead at the top.
    Record{37,
           '|', 0, 1,   '-', 0, 2,   '-', -1, 2,  '-', 1, 2,   '/', -2, 2,  '\\', 2, 2,
           'E', -4, 3,  'C', 4, 3,   '-', -5, 3,  '-', -6, 3,  '-', 5, 3,   '-', 6, 3},
    // 9, menu T <-: transistor, base lead on the right.
    Record{28,
           '-', -1, 0,  'B', -2, 0,  '|', -3, 0,  '|', -3, -1, '|', -3, 1,  '\\', -4, -1,
           'C', -6, -2, '/', -4, 1,  'E', -6, 2},
    // 10, menu I ->: wide rectangular box.
    Record{73,
           '+', 1, 0,   '-', 2, 0,   '-', 4, 0,   '-', 6, 0,   '-', 8, 0,   '-', 10, 0,
           '-', 12, 0,  '-', 14, 0,  '-', 16, 0,  '+', 17, 0,  '|', 1, 1,   '|', 1, 2,
           '+', 1, 3,   '-', 2, 3,   '-', 4, 3,   '-', 6, 3,   '-', 8, 3,   '-', 10, 3,
           '-', 12, 3,  '-', 14, 3,  '-', 16, 3,  '+', 17, 3,  '|', 17, 1,  '|', 17, 2},
    // 11, menu I v: tall rectangular box; its last four cells put code 0 on the reference point.
    Record{85,
           '+', 1, 0,   '-', 2, 0,   '-', 3, 0,   '-', 4, 0,   '-', 5, 0,   '-', 6, 0,
           '-', 7, 0,   '+', 8, 0,   '|', 1, 1,   '|', 1, 2,   '|', 1, 3,   '|', 1, 4,
           '+', 1, 5,   '-', 2, 5,   '-', 3, 5,   '-', 4, 5,   '-', 5, 5,   '-', 6, 5,
           '-', 7, 5,   '+', 8, 5,   '|', 8, 1,   '|', 8, 2,   '|', 8, 3,   '|', 8, 4,
           0, 0, 0,     0, 0, 0,     0, 0, 0,     0, 0, 0},
    // 12, menu L ->: horizontal inductor.
    Record{40,
           '+', 1, 0,   '-', 2, 0,   '-', 3, 0,   'O', 4, 0,   '_', 5, 0,   'O', 6, 0,
           '_', 7, 0,   'O', 8, 0,   '_', 9, 0,   'O', 10, 0,  '-', 11, 0,  '-', 12, 0,
           '+', 13, 0},
    // 13, menu L v: vertical inductor.
    Record{19,
           '|', 0, 1,   ')', 0, 2,   ')', 0, 3,   ')', 0, 4,   ')', 0, 5,   '|', 0, 6},
    // 14, menu O ->: operational amplifier, inputs on the left, output to the right.
    Record{55,
           '-', 1, 0,   '-', 2, 0,   '|', 3, 0,   '|', 3, -1,  '|', 3, 1,   '|', 3, 2,
           '|', 3, 3,   '-', 1, 2,   '-', 2, 2,   '/', 4, 3,   '/', 6, 2,   '\\', 4, -1,
           '\\', 6, 0,  '>', 8, 1,   '-', 9, 1,   '-', 10, 1,  '-', 4, 0,   '+', 4, 2},
    // 15, menu O <-: operational amplifier, inputs on the right, output to the left.
    Record{55,
           '-', -1, 0,  '-', -2, 0,  '|', -3, 0,  '|', -3, 1,  '|', -3, 2,  '|', -3, 3,
           '|', -3, -1, '-', -1, 2,  '-', -2, 2,  '\\', -4, 3, '\\', -6, 2, '/', -4, -1,
           '/', -6, 0,  '<', -8, 1,  '-', -9, 1,  '-', -10, 1, '-', -4, 0,  '+', -4, 2},
    // 16, second set G v: ground, one lead up to its reference point.
    Record{34,
           '+', 0, 1,   '|', 0, 2,   '-', -2, 3,  '-', -1, 3,  '-', 0, 3,   '-', 1, 3,
           '-', 2, 3,   '-', -1, 4,  '-', 0, 4,   '-', 1, 4,   '-', 0, 5},
    // 17, second set V v: DC voltage source, + at the top; blanks clear the circle's inside.
    Record{61,
           '+', 0, 1,   '|', 0, 2,   '.', -1, 3,  '-', 0, 3,   '.', 1, 3,   '(', -2, 4,
           kBlank, -1, 4, '+', 0, 4, kBlank, 1, 4, ')', 2, 4,   '(', -2, 5,  kBlank, -1, 5,
           '-', 0, 5,   kBlank, 1, 5, ')', 2, 5,  '\'', -1, 6, '-', 0, 6,   '\'', 1, 6,
           '|', 0, 7,   '+', 0, 8},
    // 18, second set I v: DC current source, its arrow pointing up.
    Record{61,
           '+', 0, 1,   '|', 0, 2,   '.', -1, 3,  '-', 0, 3,   '.', 1, 3,   '(', -2, 4,
           kBlank, -1, 4, '^', 0, 4, kBlank, 1, 4, ')', 2, 4,   '(', -2, 5,  kBlank, -1, 5,
           '|', 0, 5,   kBlank, 1, 5, ')', 2, 5,  '\'', -1, 6, '-', 0, 6,   '\'', 1, 6,
           '|', 0, 7,   '+', 0, 8},
    // 19, second set ~ v: sine voltage source, + beside its upper lead.
    Record{49,
           '+', 0, 1,   '|', 0, 2,   '+', 1, 2,   '.', -1, 3,  '-', 0, 3,   '.', 1, 3,
           '(', -2, 4,  kBlank, -1, 4, '~', 0, 4, kBlank, 1, 4, ')', 2, 4,   '\'', -1, 5,
           '-', 0, 5,   '\'', 1, 5,  '|', 0, 6,   '+', 0, 7},
    // 20, second set D >: horizontal diode, cathode on the right.
    Record{40,
           '+', 1, 0,   '-', 2, 0,   '-', 3, 0,   '-', 4, 0,   '-', 5, 0,   '-', 6, 0,
           '>', 7, 0,   '|', 8, 0,   '-', 9, 0,   '-', 10, 0,  '-', 11, 0,  '-', 12, 0,
           '+', 13, 0},
    // 21, second set D v: vertical diode, cathode at the bottom.
    Record{28,
           '+', 0, 1,   '|', 0, 2,   '|', 0, 3,   'v', 0, 4,   '-', -1, 5,  '-', 0, 5,
           '-', 1, 5,   '|', 0, 6,   '+', 0, 7},
    // 22, second set S ->: switch, open; the blanks clear the gap between its contacts.
    Record{40,
           '+', 1, 0,   '-', 2, 0,   '-', 3, 0,   '-', 4, 0,   'o', 5, 0,   '/', 6, 0,
           kBlank, 7, 0, kBlank, 8, 0, 'o', 9, 0,  '-', 10, 0,  '-', 11, 0,  '-', 12, 0,
           '+', 13, 0},
    // 23, second set W ->: potentiometer, its wiper coming up from below.
    Record{49,
           '+', 1, 0,   '-', 2, 0,   '-', 3, 0,   '-', 4, 0,   '/', 5, 0,   '\\', 6, 0,
           '/', 7, 0,   '\\', 8, 0,  '/', 9, 0,   '-', 10, 0,  '-', 11, 0,  '-', 12, 0,
           '+', 13, 0,  '^', 7, 1,   '|', 7, 2,   '+', 7, 3},
    // 24, second set N ->: N-channel MOSFET, gate lead on the left, drain up, source down.
    Record{43,
           '-', 1, 0,   'G', 2, 0,   '|', 3, -1,  '|', 3, 0,   '|', 3, 1,   '|', 4, -1,
           '|', 4, 0,   '|', 4, 1,   '-', 5, -1,  '\'', 6, -1, 'D', 6, -2,  '<', 5, 1,
           '.', 6, 1,   'S', 6, 2},
    // 25, second set P ->: P-channel MOSFET, gate lead on the left, source up, drain down.
    Record{43,
           '-', 1, 0,   'G', 2, 0,   '|', 3, -1,  '|', 3, 0,   '|', 3, 1,   '|', 4, -1,
           '|', 4, 0,   '|', 4, 1,   '>', 5, -1,  '\'', 6, -1, 'S', 6, -2,  '-', 5, 1,
           '.', 6, 1,   'D', 6, 2},
    // 26, second set T v: transformer, primary on the left, secondary on the right.
    Record{61,
           '+', 0, 1,   '+', 3, 1,   ')', 0, 2,   '|', 1, 2,   '|', 2, 2,   '(', 3, 2,
           ')', 0, 3,   '|', 1, 3,   '|', 2, 3,   '(', 3, 3,   ')', 0, 4,   '|', 1, 4,
           '|', 2, 4,   '(', 3, 4,   ')', 0, 5,   '|', 1, 5,   '|', 2, 5,   '(', 3, 5,
           '+', 0, 6,   '+', 3, 6},
    // 27..30: empty slots, all 0.
}};
// clang-format on

namespace {

// Every length is 0 or 1 + 3 x cells within the record, and nothing is stored past it, so a
// walk over (character, dx, dy) triples below the length never leaves the record.
constexpr bool well_formed() {
  for (const Record& record : component) {
    const int length = record[0];
    if (length < 0 || length > kRecordLength) return false;
    if (length != 0 && (length - 1) % 3 != 0) return false;
    for (int i = (length == 0 ? 1 : length); i < kRecordLength; ++i)
      if (record[i] != 0) return false;
  }
  return true;
}
static_assert(well_formed());

}  // namespace

}  // namespace traxelon
