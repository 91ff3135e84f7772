// The key codes of the keys the editor has beyond the PC original's keyboard entry, page shifts
// and help pages, each named once: the reference-point markers, the regions and the keyboard
// pointer. Every one is a code the original leaves without a meaning (a Ctrl+letter it ignores,
// or an extended key whose scan code its cursor keys ignore), and each acts only as the key the
// terminal sent (added_key in display/console.h), never as a scan code left over from another
// extended key.
#pragma once

namespace traxelon::keys {

// Ctrl+letter codes, as the terminal sends them.
constexpr int kCtrlE = 5, kCtrlF = 6, kCtrlG = 7, kCtrlK = 11, kCtrlO = 15, kCtrlP = 16,
              kCtrlT = 20, kCtrlV = 22, kCtrlW = 23, kCtrlX = 24;
constexpr int kBackspace = 8, kEnter = 13, kEsc = 27;

// Scan codes of extended keys (the second of their two codes): the arrows alone, with Ctrl and
// with Alt, and Delete.
constexpr int kUp = 72, kLeft = 75, kRight = 77, kDown = 80;
constexpr int kCtrlUp = 141, kCtrlLeft = 115, kCtrlRight = 116, kCtrlDown = 145;
constexpr int kAltUp = 152, kAltLeft = 155, kAltRight = 157, kAltDown = 160;
constexpr int kDelete = 83;

// What each added key does.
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
