// The schematic file pair: the picture ("traxelon.txt") and the anchor table ("traxelon.dat").
// Load and Save for the editor, and the reading and the bytes of the pair that every other user
// of the files shares.
#pragma once

#include <string>

#include "display/console.h"
#include "files/store.h"
#include "page/page.h"

namespace traxelon {

inline constexpr const char* kTextName = "traxelon.txt";
inline constexpr const char* kDataName = "traxelon.dat";

// What reading the pair in a directory found.
struct PairRead {
  bool text = false;   // the picture was read and put into the page
  bool data = false;   // the anchor table was read and put into the page
  int text_error = 0;  // why the picture could not be read (errno), when it could not
};

// Reads the pair in `dir` into `page` as Load does: rows 1..24, columns 0..74 from the text file
// (each line 75 characters and one more dropped, every CR dropped, a 26 ends the file, cells it
// does not reach blank), then the anchors the data file has. Nothing changes when the text file
// cannot be read; the anchors stay when the data file cannot.
PairRead read_pair(Page& page, const std::string& dir = ".");

// The bytes Save writes: the picture as 24 lines of 75 characters, each byte 10 (line ends
// included) as 13, 10; the 2000 anchors as little-endian 16-bit entries.
std::string picture_bytes(const Page& page);
std::string anchor_bytes(const Page& page);

// Writes the pair of `page` into `dir` with the safe replace of Save (the old pair stays whole
// when anything fails). The outcome names which file failed, as the Save messages do.
PairWrite save_pair(const Page& page, const std::string& dir = ".");

// The Load zone: reads the pair in the current directory and repaints.
void load(Page& page, Console& con);

// The Save zone: writes the pair into the current directory and ends the process.
[[noreturn]] void savedata(Page& page, Console& con);

}  // namespace traxelon
