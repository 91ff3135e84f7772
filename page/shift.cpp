#include "page/shift.h"

namespace traxelon {

void shift(Page&, Console&) {}

}  // namespace traxelon
