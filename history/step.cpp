#include "history/step.h"

#include "history/fields.h"
#include "page/shift.h"

namespace traxelon {

namespace {

void append_difference(std::vector<Change>& changes, const Page& a, const Page& b) {
  for_each_difference(a, b, [&](int index, int16_t from, int16_t to) {
    changes.push_back({static_cast<uint16_t>(index), from, to});
  });
}

}  // namespace

Step make_step(const Page& before, const Page& after, int shift) {
  Step step;
  std::vector<Change> changes;
  if (shift != 0) {
    step.shift = static_cast<int16_t>(shift);
    Page moved = before;
    shift_page(moved, shift);
    Page back = moved;
    shift_page(back, opposite_shift(shift));
    append_difference(changes, back, before);  // what the shift pushed out: now -> lost value
    for (Change& c : changes) std::swap(c.before, c.after);
    step.lost = static_cast<uint16_t>(changes.size());
    append_difference(changes, moved, after);
  } else {
    append_difference(changes, before, after);
  }
  // The text position is one place: a step that moves it along a row or a column keeps both
  // coordinates, so that undo never leaves it half where the user put it since.
  const bool x = after.x != before.x, y = after.y != before.y;
  if (x != y) {
    const int16_t kept = x ? after.y : after.x;
    changes.push_back({static_cast<uint16_t>(x ? kYField : kXField), kept, kept});
  }
  step.changes.assign(changes.begin(), changes.end());  // no spare capacity kept
  return step;
}

void undo_step(Page& page, const Step& step) {
  for (size_t i = step.lost; i < step.changes.size(); ++i)
    field(page, step.changes[i].field) = step.changes[i].before;
  if (step.shift == 0) return;
  shift_page(page, opposite_shift(step.shift));
  for (size_t i = 0; i < step.lost; ++i)
    field(page, step.changes[i].field) = step.changes[i].before;
}

void redo_step(Page& page, const Step& step) {
  shift_page(page, step.shift);  // the cells it pushes out need no help
  for (size_t i = step.lost; i < step.changes.size(); ++i)
    field(page, step.changes[i].field) = step.changes[i].after;
}

}  // namespace traxelon
