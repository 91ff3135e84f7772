#include "help/help.h"

namespace traxelon {

void help(Page&, Console&) {}

}  // namespace traxelon
