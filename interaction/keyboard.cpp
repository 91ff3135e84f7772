#include "interaction/keyboard.h"

namespace traxelon {

void cursorkeys(Page&) {}

void typing(Page&, Console&) {}

}  // namespace traxelon
