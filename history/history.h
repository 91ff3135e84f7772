// Undo and redo: the steps of the user's actions, each kept as the fields it changed, and the
// state at the last step boundary to measure the next step against.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "history/step.h"
#include "page/page.h"

namespace traxelon {

// Told of every reset, step boundary, undo and redo with the page as it then is, so that a test
// can keep its own record of the steps (the event storm does).
class HistoryWatch {
 public:
  virtual void reset(const Page& page) = 0;
  virtual void boundary(const Page& page) = 0;
  virtual void undone(const Page& page, bool done) = 0;
  virtual void redone(const Page& page, bool done) = 0;

 protected:
  ~HistoryWatch() = default;
};

class History {
 public:
  static constexpr size_t kSteps = 1000;

  explicit History(size_t capacity = kSteps) : capacity_(capacity) {}

  // Forgets every step; the page as it is now is where undo stops.
  void reset(const Page& page);

  // Step boundaries. The step that is open ends and is kept when it changed more than the text
  // position; a step that only moved the text position is no step to undo, and the position
  // it reached is where the next one starts.
  void begin(const Page& page);                  // a click, a stroke, any other key
  void begin_shift(const Page& page, int code);  // a page shift key
  void type(const Page& page);  // a typed key: goes on with the open run of typing, if any

  // Ends the open step, then takes the page back to the state before the last step, or forward
  // to the state after the last step undone. Whether there was one; nothing changes when not.
  // A new step clears the steps there are to redo.
  bool undo(Page& page);
  bool redo(Page& page);

  size_t undo_steps() const { return done_.size(); }
  size_t capacity() const { return capacity_; }

  HistoryWatch* watch = nullptr;

 private:
  void close(const Page& page);

  size_t capacity_;
  std::deque<Step> done_;     // oldest first
  std::vector<Step> undone_;  // the last one undone at the back
  Page checkpoint_{};         // the page at the last boundary
  int open_shift_ = 0;        // the shift key the open step began with
  bool typing_ = false;       // the open step is a run of typing
};

}  // namespace traxelon
