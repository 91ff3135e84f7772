#include "page/pickup.h"

namespace traxelon {

void pickup(Page&, Console&) {}

void place(Page&, Console&) {}

}  // namespace traxelon
