// One undo step: the fields one action changed, each with its value before and after.
#pragma once

#include <cstdint>
#include <vector>

#include "page/page.h"

namespace traxelon {

struct Change {
  uint16_t field;  // a field number of history/fields.h
  int16_t before, after;
};

// A step that begins with a page shift keeps the shift key instead of every moved cell. Undo
// shifts the page back the other way; the first `lost` changes are the cells that this does not
// bring back (the line the shift pushed off the page), the rest what changed after the shift.
struct Step {
  int16_t shift = 0;  // the shift key's code, or 0
  uint16_t lost = 0;
  std::vector<Change> changes;
};

// The step that leads from `before` to `after`; `shift` is the code of the page shift the step
// began with, or 0.
Step make_step(const Page& before, const Page& after, int shift);

// Takes the page from the state after the step back to the state before it, and forward again.
void undo_step(Page& page, const Step& step);
void redo_step(Page& page, const Step& step);

}  // namespace traxelon
