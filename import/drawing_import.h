// Import of a plain-text drawing: the file read and decoded into a fresh page, the symbols found
// in it registered, and what was lost on the way told as warnings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "page/page.h"

namespace traxelon {

struct DrawingImport {
  std::optional<std::string> error;   // why nothing was imported
  std::vector<std::string> warnings;  // what was cut or replaced, one sentence each
  int symbols = 0;                    // how many symbols were registered
};

// Sets `page` up as at start, then puts the drawing of file `path` on rows 1..24, columns 0..74
// and registers its symbols. A file that looks binary is refused.
DrawingImport import_drawing(const std::string& path, Page& page);

}  // namespace traxelon
