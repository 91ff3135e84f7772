// The fixed names of the schematic file pair, and of what Save keeps beside it.
#pragma once

namespace traxelon {

inline constexpr const char* kTextName = "traxelon.txt";  // the picture
inline constexpr const char* kDataName = "traxelon.dat";  // the anchor table

// The pair a Save replaced, one generation back.
inline constexpr const char* kTextBackupName = "traxelon.txt~";
inline constexpr const char* kDataBackupName = "traxelon.dat~";

// Names what an unfinished Save has done so far; the next reader or writer finishes or undoes it.
// Each Save's journal is this, a dot, the user id, a dot and a random suffix.
inline constexpr const char* kJournalName = ".traxelon.journal";

}  // namespace traxelon
