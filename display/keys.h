// Every key code the editor gives a meaning, each named once: the PC original's keys (typing,
// Backspace and Enter, the arrows, the page shifts) and the keys added beyond them (undo, redo
// and save, the two symbol sets, the reference-point markers, the regions, the keyboard pointer
// and F5). A key code is what getch returns (display/console.h): a character, a control code,
// or the 0 that begins an extended key, whose scan code follows as a second code.
//
// Every added key is a code the original leaves without a meaning (a Ctrl+letter it ignores,
// Tab or Esc, or an extended key whose scan code its cursor keys ignore), and each acts only as
// the key the terminal sent (added_key in display/console.h), never as a scan code left over
// from another extended key.
#pragma once

namespace traxelon::keys {

// Key codes, as the terminal sends them.
constexpr int kExtended = 0;  // the first code of an extended key; its scan code follows
constexpr int kCtrlC = 3;     // the break key, as the terminal sends it
constexpr int kCtrlD = 4, kCtrlE = 5, kCtrlF = 6, kCtrlG = 7, kCtrlK = 11, kCtrlL = 12, kCtrlO = 15,
              kCtrlP = 16, kCtrlR = 18, kCtrlS = 19, kCtrlT = 20, kCtrlU = 21, kCtrlV = 22,
              kCtrlW = 23, kCtrlX = 24, kCtrlY = 25, kCtrlZ = 26;
constexpr int kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27;
// The codes typing stores in the picture: the space up to 127.
constexpr int kFirstPrintable = ' ', kLastPrintable = 127;

// Scan codes of extended keys (the second of their two codes): the arrows alone, with Ctrl and
// with Alt, Delete and F5.
constexpr int kUp = 72, kLeft = 75, kRight = 77, kDown = 80;
constexpr int kCtrlUp = 141, kCtrlLeft = 115, kCtrlRight = 116, kCtrlDown = 145;
constexpr int kAltUp = 152, kAltLeft = 155, kAltRight = 157, kAltDown = 160;
constexpr int kDelete = 83;
constexpr int kF5 = 63;

// What each key does. The original's: the arrows move the text position (kUp ... kDown),
// Backspace and Enter move it too, and the page shifts:
constexpr int kShiftLeft = kCtrlL, kShiftRight = kCtrlR, kShiftUp = kCtrlU, kShiftDown = kCtrlD;
// The added keys:
constexpr int kUndo = kCtrlZ, kRedo = kCtrlY;
constexpr int kSaveAndGoOn = kCtrlS;  // writes the pair as Save does, and the editor goes on
constexpr int kOtherSymbols = kTab;   // the menu bar's second set of symbols, and back
constexpr int kFirstSymbols = kEsc;   // the first set again
constexpr int kShowReferencePoints = kCtrlP;  // markers on every reference point, on and off
constexpr int kGrabRegion = kCtrlG;           // region mode, spanning a selection at the cursor
constexpr int kCopyRegion = kCtrlO;
constexpr int kCutRegion = kCtrlX;
constexpr int kPasteRegion = kCtrlV;
constexpr int kKeyboardPointer = kCtrlK;  // the keyboard pointer, on and off
constexpr int kPointerClick = kCtrlT;     // press and release the left button
constexpr int kPointerLeft = kCtrlW;      // hold the left button down, or let it go
constexpr int kPointerRight = kCtrlE;     // hold the right button down, or let it go
constexpr int kPointerFar = kCtrlF;       // the next arrow moves 8 cells
constexpr int kOperatingPoint = kF5;      // scan code: the DC operating point over the screen

// How far an arrow with Ctrl or Alt (or after kPointerFar) moves the pointer or a region.
constexpr int kFarStep = 8;

// The step (dx, dy) of an arrow's scan code: one cell for the plain arrows, kFarStep with Ctrl
// or Alt; false for any other scan code.
constexpr bool arrow_step(int scan, int& dx, int& dy) {
  dx = dy = 0;
  switch (scan) {
    case kUp:
      dy = -1;
      return true;
    case kDown:
      dy = 1;
      return true;
    case kLeft:
      dx = -1;
      return true;
    case kRight:
      dx = 1;
      return true;
    case kCtrlUp:
    case kAltUp:
      dy = -kFarStep;
      return true;
    case kCtrlDown:
    case kAltDown:
      dy = kFarStep;
      return true;
    case kCtrlLeft:
    case kAltLeft:
      dx = -kFarStep;
      return true;
    case kCtrlRight:
    case kAltRight:
      dx = kFarStep;
      return true;
    default:
      return false;
  }
}

}  // namespace traxelon::keys
