#include "files/schematic.h"

#include "interaction/editor.h"

namespace traxelon {

void load(Page&, Console&) {}

void savedata(Page&, Console& con) {
  quit(con);
}

}  // namespace traxelon
