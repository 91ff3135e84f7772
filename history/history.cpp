/*
 * Cuts the changes to a page into steps by comparing it with a checkpoint at each boundary. Undo
 * and redo both run close first, so pending changes become a finished step before either acts. A
 * step then moves between the two stacks, and the page it leads to becomes the new checkpoint.
 */
#include "history/history.h"

#include "history/fields.h"

namespace traxelon {

void History::reset(const Page& page) {
  if (watch) watch->reset(page);
  done_.clear();
  undone_.clear();
  checkpoint_ = page;
  open_shift_ = 0;
  typing_ = false;
}

void History::close(const Page& page) {
  if (watch) watch->boundary(page);
  if (differs_beyond_position(checkpoint_, page)) {
    done_.push_back(make_step(checkpoint_, page, open_shift_));
    if (done_.size() > capacity_) done_.pop_front();
    undone_.clear();
    checkpoint_ = page;
  } else {
    // The redo steps survive here, as only the position moved.
    checkpoint_.x = page.x;
    checkpoint_.y = page.y;
  }
  open_shift_ = 0;
  typing_ = false;
}

void History::begin(const Page& page) {
  close(page);
}

void History::begin_shift(const Page& page, int code) {
  close(page);
  // Set after close, which zeroes it.
  open_shift_ = code;
}

void History::type(const Page& page) {
  if (typing_) return;
  close(page);
  typing_ = true;
}

bool History::undo(Page& page) {
  close(page);
  const bool done = !done_.empty();
  if (done) {
    undo_step(page, done_.back());
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    // Otherwise the next close would record the undone change as a new step.
    checkpoint_ = page;
  }
  if (watch) watch->undone(page, done);
  return done;
}

bool History::redo(Page& page) {
  close(page);
  const bool done = !undone_.empty();
  if (done) {
    redo_step(page, undone_.back());
    done_.push_back(std::move(undone_.back()));  // never past the capacity: it came from there
    undone_.pop_back();
    checkpoint_ = page;
  }
  if (watch) watch->redone(page, done);
  return done;
}

}  // namespace traxelon
