// What the screen shows over the picture, on the screen only (the display buffer, the page and
// the files never hold it): the markers of the reference points, while Ctrl+P has them on, and
// the cells of a region selection in reverse video.
#pragma once

#include "display/console.h"
#include "page/page.h"
#include "region/selection.h"

namespace traxelon {

// A reference point's marker: black on red (reverse video without colours), and a * where the
// cell shows nothing, so that the cell a click takes a symbol up from stands out.
constexpr uint8_t kMarkerAttribute = 0x40;
constexpr uint8_t kMarkerGlyph = '*';
// A selected cell: black on light grey (reverse video without colours).
constexpr uint8_t kSelectedAttribute = 0x70;

// Paints the selection, then the markers of every reference point of the drawing area when
// `markers`, over `shown`.
void paint_overlay(const Page& page, bool markers, const region::CellSet& selected, Display& shown);

}  // namespace traxelon
