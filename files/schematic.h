// The schematic file pair in the current directory: the picture and the anchor table.
#pragma once

#include "display/console.h"
#include "page/page.h"

namespace traxelon {

void load(Page& page, Console& con);

// Writes the pair and ends the process.
[[noreturn]] void savedata(Page& page, Console& con);

}  // namespace traxelon
