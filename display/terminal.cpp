#include "display/terminal.h"

#include <cstdio>

namespace traxelon {

int run_in_terminal() {
  std::fputs("traxelon: the terminal is not supported yet\n", stderr);
  return 1;
}

}  // namespace traxelon
