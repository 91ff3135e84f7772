// The three pages of instructions. Each text starts on row 3 after two line feeds; every line
// ends in CR LF, and an empty row is one more line feed. The prompt at the bottom has no line
// end, so the cursor waits right behind it.
#include "help/pages.h"

namespace traxelon {

// The three arrays are const, which at namespace scope would make them local to this file; the
// extern declarations in the included header are what let help() link to them. help() prints each
// text through "%s", so a percent sign in it would be plain text. Counting line feeds from row 1,
// the title is on row 3, the two headings on rows 5 and 12, and the prompt on row 22; each added
// line moves the prompt down by one.
const char page1[] =
    "\n\n"
    "            TRAXELON Version 1.0\r\n\n"
    "                            Selecting components:\r\n\n"
    "     Point at the menu bar letter of the component you want (the capital R\r\n"
    "     at the far left is the horizontal resistor) and click the left button;\r\n"
    "     the status flag changes from Pick to Place. Tab shows set #2: ground,\r\n"
    "     sources, switch, potentiometer, MOSFETs, transformer; Esc, set #1.\r\n\n"
    "                             Placing components:\r\n\n"
    "     Once Place is shown, point at the cell for the component and click the\r\n"
    "     left button: that cell becomes its reference point. Horizontal\r\n"
    "     resistors, capacitors, inductors and diodes are drawn to the right of\r\n"
    "     it, transistors and MOSFETs by the end of their base or gate lead. A\r\n"
    "     placed component can be moved later by clicking its reference point.\r\n"
    "     Ctrl+P marks every reference point with a red *, to show which cell\r\n"
    "     takes a component up, and takes the marks away again.\r\n\n"
    "                          Press space bar for next.";

// The fullest page: its headings are on rows 3 and 15 and its prompt on row 23, so an added line
// usually has to be paid for by shortening another. The keys named here are handled elsewhere, and
// a change to one has to be repeated in this text; Ctrl+S, for example, is save_and_go_on, which
// returns to the editor, while Save on the menu bar is savedata, which does not.
const char page2[] =
    "\n\n"
    "                              Moving components:\r\n\n"
    "     To move a component, click its reference point (left of a horizontal\r\n"
    "     resistor, above a vertical one): it is erased, the flag shows Place;\r\n"
    "     click the new position. Ctrl+U, D, R, L move the whole page; Ctrl+Z\r\n"
    "     undoes, up to 1000 steps; Ctrl+Y redoes; Ctrl+S saves and goes on\r\n"
    "     (Save on the menu bar ends). F5 shows each net's voltage until a key.\r\n"
    "     Ctrl+G selects a region from the text cursor (arrows, then Enter), or\r\n"
    "     drag one; the arrows or a drag from inside move it with its wires.\r\n"
    "     Ctrl+O copies it, Ctrl+X cuts, Del or Backspace erases, Ctrl+V pastes\r\n"
    "     the copy at the pointer, Esc ends. Ctrl+Z undoes each of them.\r\n\n"
    "                      Connecting and erasing components:\r\n\n"
    "     Hold down the left button and drag to draw lines, - along a row and |\r\n"
    "     along a column; drag with the right button to erase anything. A press\r\n"
    "     moves the text cursor to the mouse. No mouse? Ctrl+K (or --keyboard):\r\n"
    "     the arrows move a pointer (8 cells with Ctrl or after Ctrl+F), Ctrl+T\r\n"
    "     clicks, Ctrl+W holds down the left button, Ctrl+E the right one.\r\n\n"
    "                          Press space bar for next.";

// This prompt says return because help() repaints the drawing after the third key. The text
// repeats rules kept by the file code: SaveSession makes only the first successful save of a
// session keep a backup, and savedata ends the process. The prompt is on row 17, so this page has
// more room than the other two.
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
