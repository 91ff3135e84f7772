// traxelon: draw circuit schematics out of text characters, with the mouse and the keyboard.
#include "display/terminal.h"

int main() {
  return traxelon::run_in_terminal();
}
