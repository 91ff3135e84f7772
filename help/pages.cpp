// The three pages of instructions. Each text starts on row 3 after two line feeds; every line
// ends in CR LF, and an empty row is one more line feed. The prompt at the bottom has no line
// end, so the cursor waits right behind it.
#include "help/pages.h"

namespace traxelon {

const char page1[] =
    "\n\n"
    "            TRAXELON Version 1.0\r\n\n"
    "                            Selecting components:\r\n\n"
    "     Point at the menu bar letter of the component you want (the capital R\r\n"
    "     at the far left is the horizontal resistor) and click the left button;\r\n"
    "     the status flag changes from Pick to Place. Tab shows set #2: ground,\r\n"
    "     sources, switch, potentiometer, MOSFETs, transformer; Esc, set #1.\r\n\n"
    "                             Placing components:\r\n\n"
    "     Once the component is held (Place is shown), point at the cell where\r\n"
    "     it should go and click the left button. Components are placed relative\r\n"
    "     to their reference points, and the clicked cell becomes the reference\r\n"
    "     point: horizontal resistors, capacitors, inductors and diodes are\r\n"
    "     drawn to the right of the pointer, transistors and MOSFETs are placed\r\n"
    "     by the end of their base or gate lead. A placed component can be moved\r\n"
    "     later by clicking its reference point.\r\n\n"
    "                          Press space bar for next.";

const char page2[] =
    "\n\n"
    "                              Moving components:\r\n\n"
    "     To move a component, click its reference point: the cell just left of\r\n"
    "     a horizontal resistor, or the cell one character above the top of a\r\n"
    "     vertical resistor. The component is erased from the page and the\r\n"
    "     status flag changes from Pick to Place; click the new position to\r\n"
    "     place it there. Hold down Ctrl and press a letter for these keys:\r\n"
    "     Ctrl+U, D, R, L  move the whole page up, down, right or left\r\n"
    "     Ctrl+Z, Ctrl+Y   undo (up to 1000 steps), redo until the next change\r\n"
    "     F5               show each net's voltage until the next key or click\r\n"
    "     Ctrl+S           save and go on; the menu bar's Save saves and ends\r\n\n"
    "                      Connecting and erasing components:\r\n\n"
    "     Horizontal and vertical lines are drawn by holding down the left\r\n"
    "     button and dragging the mouse: - along a row and | along a column.\r\n"
    "     Dragging with the right button held erases any text the same way,\r\n"
    "     lines and components included. Whenever a button is pressed, the text\r\n"
    "     cursor moves to the mouse position, ready for typing a label there.\r\n\n"
    "                          Press space bar for next.";

const char page3[] =
    "\n\n"
    "                  File operations and exiting the program:\r\n\n"
    "     Saving, loading and leaving are done by clicking Save, Load and Quit.\r\n"
    "     There is no warning about unsaved work: Save writes the schematic and\r\n"
    "     ends the program, the normal way to finish; Quit ends without saving,\r\n"
    "     for when the schematic on disk must not be overwritten. A schematic is\r\n"
    "     two files, traxelon.txt (the drawing as text) and traxelon.dat (the\r\n"
    "     reference points), in the directory the editor starts in, which opens\r\n"
    "     them at once; Load reads them again. A session's first save keeps the\r\n"
    "     pair it replaces as traxelon.txt~ and traxelon.dat~. Any ending but\r\n"
    "     Quit or a successful Save keeps a changed drawing in a new directory\r\n"
    "     traxelon-recovered-N. To keep a schematic, move both files away before\r\n"
    "     starting a new one; to change it later, start the editor beside them.\r\n\n"
    "                          Press space bar to return.";

}  // namespace traxelon
