#include "interaction/drag.h"

namespace traxelon {

void drag(Page&, Console&, uint16_t) {}

}  // namespace traxelon
