#include "storm/storm.h"

#include <algorithm>
#include <fstream>

#include "interaction/editor.h"
#include "storm/undo_record.h"

namespace traxelon::storm {

void StormBackend::collect(InputSink& sink, bool wait, const Display& display) {
  if (!wait) {
    deliver(sink);  // the rest of a read the console had no room for
    return;
  }
  check(display);
  if (!failure_.empty() || (left_ <= 0 && read_left_ == 0)) throw Stop{};
  if (read_left_ == 0) {
    read_left_ = std::min(split_ ? next_read_size() : 1, left_);
    left_ -= read_left_;
  }
  deliver(sink);
}

// 1 to 24 events, from a generator of its own (a 64-bit LCG), so that the events stay the same.
long StormBackend::next_read_size() {
  reads_ = reads_ * 6364136223846793005u + 1442695040888963407u;
  return 1 + static_cast<long>((reads_ >> 33) % 24);
}

void StormBackend::deliver(InputSink& sink) {
  // Two codes of room at least: an extended key's two codes travel together.
  while (read_left_ > 0 && sink.room() >= 2) {
    one_event(sink);
    --read_left_;
    ++delivered_;
  }
}

void StormBackend::one_event(InputSink& sink) {
  int kind = pick(0, 9);
  if (kind < 4) {
    // Ctrl+Y and Ctrl+Z often, Ctrl+S now and then; a code 3 here is no break key: that comes
    // only from Ctrl+C.
    constexpr int kOften[] = {19, 25, 26, 25, 26, 25, 26, 26};
    int code = kind == 0 ? kOften[pick(0, 7)] : pick(0, 255);
    sink.key_arrived(static_cast<uint8_t>(code));
    if (code == 0) sink.scan_code_arrived(static_cast<uint8_t>(pick(0, 255)));
    return;
  }
  // Mostly small moves with the buttons kept, sometimes a jump or a change of buttons.
  MouseEvent ev{buttons_, static_cast<int16_t>(pick(0, kColumns - 1)),
                static_cast<int16_t>(pick(0, kRows - 1))};
  if (kind < 6) ev.buttons = static_cast<uint16_t>(pick(0, 7));
  if (ev.row == 0 && ev.buttons != 0 &&
      ((ev.col >= 51 && ev.col <= 54) || (ev.col >= 61 && ev.col <= 64)))
    ev.col = 70;  // never Save or Quit
  buttons_ = ev.buttons;
  sink.mouse_arrived(ev);
}

void StormBackend::check(const Display& display) {
  auto fail = [&](const std::string& what) {
    if (failure_.empty()) failure_ = what + " after event " + std::to_string(delivered_);
  };
  for (int col = 0; col < kMapColumns; ++col)
    for (int row = 0; row < kMapRows; ++row)
      if (page_.map[col][row] < 0 || page_.map[col][row] > 255)
        fail("map[" + std::to_string(col) + "][" + std::to_string(row) + "] out of range");
  for (int pos = 0; pos < kPositions; ++pos)
    if (page_.occupied[pos] != kNoAnchor && !is_record(page_.occupied[pos]) &&
        !loaded_.count(page_.occupied[pos]))
      fail("occupied[" + std::to_string(pos) + "] = " + std::to_string(page_.occupied[pos]));
  if (page_.x < 0 || page_.x > 81 || page_.y < 0 || page_.y > 24) fail("text position");
  if (page_.xmouse < 0 || page_.xmouse > 79 || page_.ymouse < 0 || page_.ymouse > 24)
    fail("mouse cell");
  if (page_.pick < 0 || page_.pick > 2) fail("pick");
  if (display.cursor_col < 1 || display.cursor_col > 80 || display.cursor_row < 1 ||
      display.cursor_row > 25)
    fail("cursor");
}

Result run(uint64_t seed, long events, uint64_t reads) {
  std::set<int16_t> loaded;
  std::ifstream dat("traxelon.dat", std::ios::binary);
  for (int lo, hi; (lo = dat.get()) != EOF;) {
    hi = dat.get();
    loaded.insert(static_cast<int16_t>(lo | (hi == EOF ? 0 : hi << 8)));
  }
  Page page;
  StormBackend backend(page, seed, events, std::move(loaded), reads);
  Console con(backend);
  Result result;
  // Every undo and redo is checked against whole copies of the page taken at the boundaries.
  History history;
  std::string undo_failure;
  UndoRecord record(history.capacity(), [&](const std::string& what) {
    if (undo_failure.empty())
      undo_failure = what + " after event " + std::to_string(backend.delivered());
  });
  history.watch = &record;
  try {
    run_editor(page, con, history);
  } catch (const Stop&) {
  } catch (const ProcessEnd&) {
    result.failure = "the editor ended";
  }
  result.events = backend.delivered();
  result.page = page;
  result.undos = record.checked();
  if (result.failure.empty()) result.failure = backend.failure();
  if (result.failure.empty()) result.failure = undo_failure;
  return result;
}

}  // namespace traxelon::storm
