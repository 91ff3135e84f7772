// The recovery copy: when the editor ends in a way that would lose the drawing (the break key, a
// hang-up, a signal, a crash, a failed Save), a drawing that changed since the start, the last
// Load or the last Save is first written as a loadable pair into a new directory beside the
// schematic, "traxelon-recovered-N" with the first N not taken, or under $TMPDIR (/tmp) when
// that cannot be written, "traxelon-recovered-" and six random letters and digits there. One line
// on standard error says where and how to get it back.
#pragma once

#include <string_view>

#include "page/page.h"

namespace traxelon {

// Keeps a recovery copy of `page` on every ending the user did not choose, from now on: takes
// the current directory and $TMPDIR, and sets the last words (display/endings.h).
void arm_recovery(const Page& page);
// No recovery copy any more (and no last words).
void disarm_recovery();

// `page` is now what the pair on disk holds (it was loaded or saved): only later changes are
// kept. Does nothing for another page than the armed one.
void note_on_disk(const Page& page);

// A line for standard error that tells why a Save failed, said first by the last words.
void note_failure(std::string_view line);
std::string_view noted_failure();

// The last words: tells the noted failure, then keeps a changed drawing and says where. Runs in
// a signal handler too: async-signal-safe.
void recovery_last_words();

}  // namespace traxelon
