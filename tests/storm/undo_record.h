// The event storm's own record of the undo steps, kept as whole copies of the page: at every
// step boundary it notes the page, and after every undo and redo it checks that the editor's
// history brought back the state it noted before (or after) that step.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "history/history.h"
#include "page/page.h"

namespace traxelon::storm {

class UndoRecord final : public HistoryWatch {
 public:
  UndoRecord(size_t capacity, std::function<void(const std::string&)> fail)
      : capacity_(capacity), fail_(std::move(fail)) {}

  // The page the editor starts from, with nothing to undo.
  void reset(const Page& page) override {
    last_ = start_ = page;
    done_.clear();
    undone_.clear();
    ran_out_ = false;
  }

  void boundary(const Page& page) override {
    if (changed(last_, page)) {
      done_.push_back({last_, page});
      if (done_.size() > capacity_) done_.pop_front();
      undone_.clear();
    }
    last_ = page;
  }

  void undone(const Page& page, bool done) override {
    ran_out_ = ran_out_ || !done;
    if (!expect(done, done_.empty(), page, "undo")) return;
    const Step step = done_.back();
    done_.pop_back();
    check(page, step.before, step, "undo");
    undone_.push_back(step);
    last_ = page;
  }

  void redone(const Page& page, bool done) override {
    if (!expect(done, undone_.empty(), page, "redo")) return;
    const Step step = undone_.back();
    undone_.pop_back();
    check(page, step.after, step, "redo");
    done_.push_back(step);
    last_ = page;
  }

  size_t checked() const { return checked_; }  // undos and redos
  // An undo since arm() found nothing left to undo.
  void arm() { ran_out_ = false; }
  bool ran_out() const { return ran_out_; }
  // Whether `page` is the page the editor started from (its drawing, anchors and hand).
  bool back_at_start(const Page& page) const { return !changed(start_, page); }

 private:
  struct Step {
    Page before, after;
  };

  // Only a change beyond the text position makes a step.
  static bool changed(const Page& a, const Page& b) {
    return a.map != b.map || a.occupied != b.occupied || a.swap != b.swap || a.pick != b.pick ||
           a.object != b.object || a.total != b.total;
  }

  // Whether there was a step to take; with none, the page must be as it was.
  bool expect(bool done, bool none, const Page& page, const std::string& what) {
    if (done == none) fail_(what + (done ? " acted with no step left" : " found no step"));
    if (!done && (changed(page, last_) || page.x != last_.x || page.y != last_.y))
      fail_(what + " with nothing to do changed the page");
    return done && !none;
  }

  // The page must be `target`; the text position too where the step moved it, else it stays
  // where it was.
  void check(const Page& page, const Page& target, const Step& step, const std::string& what) {
    ++checked_;
    const bool moved = step.before.x != step.after.x || step.before.y != step.after.y;
    const int16_t x = moved ? target.x : last_.x, y = moved ? target.y : last_.y;
    if (changed(page, target) || page.x != x || page.y != y)
      fail_(what + " did not bring back the state recorded " +
            (&target == &step.before ? "before" : "after") + " the step");
  }

  size_t capacity_;
  std::function<void(const std::string&)> fail_;
  Page last_{};   // the page at the last boundary, undo or redo
  Page start_{};  // the page at the reset
  bool ran_out_ = false;
  std::deque<Step> done_;
  std::vector<Step> undone_;
  size_t checked_ = 0;
};

}  // namespace traxelon::storm
