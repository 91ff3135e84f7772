// The three pages of instructions.
#pragma once

#include "display/console.h"
#include "page/page.h"

namespace traxelon {

void help(Page& page, Console& con);

}  // namespace traxelon
