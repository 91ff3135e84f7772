#include "storm/storm.h"

#include <algorithm>
#include <fstream>

#include "display/keys.h"
#include "display/menu_bar.h"
#include "interaction/editor.h"
#include "storm/undo_record.h"

namespace traxelon::storm {

namespace {

// FNV-1a over the bytes of `value`, on from `hash`.
template <typename T>
uint64_t fnv(uint64_t hash, const T& value) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
  for (size_t i = 0; i < sizeof value; ++i) hash = (hash ^ bytes[i]) * 1099511628211u;
  return hash;
}

// Every field of the page but the last key code read (which is the key's own), and everything
// the screen shows.
uint64_t fingerprint(const Page& page, const Display& display) {
  uint64_t h = 14695981039346656037u;
  h = fnv(h, page.map);
  h = fnv(h, page.occupied);
  h = fnv(h, page.swap);
  for (int16_t v :
       {page.x, page.y, page.xmouse, page.ymouse, page.xstart, page.ystart, page.position,
        page.pick, page.object, page.total, page.character, page.k, page.menu})
    h = fnv(h, v);
  h = fnv(h, display.cells);
  h = fnv(h, display.cursor_col);
  return fnv(h, display.cursor_row);
}

// The keys that switch on a mode added beyond the original (Ctrl+G, Ctrl+K, Ctrl+P), and the
// other codes the added keys use (Ctrl+E, F, O, T, V, W, X).
using namespace keys;
constexpr int kModeKeys[] = {kCtrlG, kCtrlK, kCtrlP};
constexpr int kAddedKeys[] = {kCtrlE, kCtrlF, kCtrlO, kCtrlT, kCtrlV, kCtrlW, kCtrlX};
// Often sent when every key is: the added keys, and the keys the modes give a meaning to.
constexpr int kOftenAdded[] = {kCtrlG, kCtrlK, kCtrlP, kCtrlE, kCtrlF, kCtrlO,     kCtrlT,
                               kCtrlV, kCtrlW, kCtrlX, kEsc,   kEnter, kBackspace, kTab};
// The plain arrows first, then the far ones and Delete.
constexpr int kOftenScans[] = {kUp,       kLeft,     kRight,     kDown,  kCtrlUp,
                               kCtrlDown, kCtrlLeft, kCtrlRight, kAltUp, kAltLeft,
                               kAltRight, kAltDown,  kDelete};
// Ctrl+A, which means nothing to the editor.
constexpr int kNoMeaning = 1;

bool among(int code, const auto& codes) {
  return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

}  // namespace

void StormBackend::collect(InputSink& sink, bool wait) {
  if (!wait) {
    deliver(sink);  // the rest of a read the console had no room for
    return;
  }
  const Display& display = *shown_;
  check(display);
  if (waits_) waits_->push_back(fingerprint(page_, display));
  if (!failure_.empty()) throw Stop{};
  if (left_ <= 0 && read_left_ == 0) {
    if (!undoing(sink)) throw Stop{};
    return;
  }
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

// After the events: every button let go, then Ctrl+Z, until nothing is left to undo. False when
// the storm is over.
bool StormBackend::undoing(InputSink& sink) {
  if (!undone_) return false;
  if (undo_keys_ == 0) begin_undoing_();
  if (undo_keys_ > 0 && undone_()) return false;
  if (++undo_keys_ > delivered_ + 1000) {
    failure_ = "Ctrl+Z never ran out of steps to undo";
    return false;
  }
  if (undo_keys_ == 1) {
    pointer_.mouse({0, col_, row_});
    sink.mouse_arrived({0, col_, row_});  // every button let go, the keys' too
  } else {
    sink.key_arrived(kUndo);
  }
  return true;
}

// Whether a press at (col, row) would be a click on Save or Quit, which end the run.
bool ends_the_editor(int col, int row) {
  return row == 0 && (menu_bar::kSave.holds(col) || menu_bar::kQuit.holds(col));
}

// A key as the key set has it.
void StormBackend::key(InputSink& sink, int code, int scan) {
  if (keys_ != Keys::kAll && among(code, kModeKeys)) code = kNoMeaning;
  if (keys_ == Keys::kDesignModel && among(code, kAddedKeys)) code = kNoMeaning;
  const MouseEvent& at = pointer_.where();
  const bool presses =
      code == kPointerClick || (code == kPointerLeft && !(at.buttons & 1)) ||
      (code == kPointerRight && !(at.buttons & 2));  // a click, or a button put down
  if (pointer_.on() && presses && ends_the_editor(at.col, at.row)) code = kNoMeaning;
  std::vector<MouseEvent> ignored;
  if (code == kExtended && pointer_.on())
    pointer_.extended(static_cast<uint8_t>(scan), ignored);
  else
    pointer_.key(static_cast<uint8_t>(code), ignored);
  sink.key_arrived(static_cast<uint8_t>(code));
  if (code == kExtended) sink.scan_code_arrived(static_cast<uint8_t>(scan));
}

void StormBackend::one_event(InputSink& sink) {
  int kind = pick(0, 9);
  if (kind < 4) {
    // Ctrl+Y and Ctrl+Z often, Ctrl+S now and then; a code 3 here is no break key: that comes
    // only from Ctrl+C.
    constexpr int kOften[] = {kSaveAndGoOn, kRedo, kUndo, kRedo, kUndo, kRedo, kUndo, kUndo};
    if (kind == 1 && keys_ == Keys::kAll && pick(0, 3) == 0 && sink.room() >= 32) {
      // A selection spanned and moved by the arrows, and what is done with it then, in one go:
      // other keys would leave the region mode before it got that far.
      key(sink, kGrabRegion, 0);
      for (int phase : {0, 1})
        for (int n = pick(0, 6); n > 0; --n) {
          key(sink, kExtended, kOftenScans[pick(0, 3 + 8 * phase)]);
          if (n == 1 && phase == 0) key(sink, kEnter, 0);
        }
      constexpr int kThen[] = {kCopyRegion, kCutRegion, kPasteRegion, kBackspace, kEsc};
      if (pick(0, 1) == 0) key(sink, kThen[pick(0, 4)], 0);
      return;
    }
    if (kind == 1 && keys_ == Keys::kAll) {
      const int i = pick(0, static_cast<int>(std::size(kOftenAdded)));  // past the end: a scan
      if (i < static_cast<int>(std::size(kOftenAdded)))
        key(sink, kOftenAdded[i], 0);
      else
        key(sink, kExtended, kOftenScans[pick(0, static_cast<int>(std::size(kOftenScans)) - 1)]);
      return;
    }
    int code = kind == 0 ? kOften[pick(0, 7)] : pick(0, 255);
    key(sink, code, code == kExtended ? pick(0, 255) : 0);
    return;
  }
  // Mostly small moves with the buttons kept, sometimes a jump or a change of buttons.
  MouseEvent ev{buttons_, static_cast<int16_t>(pick(0, kColumns - 1)),
                static_cast<int16_t>(pick(0, kRows - 1))};
  if (kind < 6) ev.buttons = static_cast<uint16_t>(pick(0, 7));
  if (ev.buttons != 0 && ends_the_editor(ev.col, ev.row)) ev.col = 70;  // never Save or Quit
  buttons_ = ev.buttons;
  col_ = ev.col;
  row_ = ev.row;
  pointer_.mouse(ev);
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

Result run(uint64_t seed, long events, const Options& options) {
  std::set<int16_t> loaded;
  std::ifstream dat("traxelon.dat", std::ios::binary);
  for (int lo, hi; (lo = dat.get()) != EOF;) {
    hi = dat.get();
    loaded.insert(static_cast<int16_t>(lo | (hi == EOF ? 0 : hi << 8)));
  }
  Page page;
  StormBackend backend(page, seed, events, std::move(loaded), options.reads, options.keys);
  Console con(backend);
  Result result;
  if (options.trace) backend.trace(&result.waits);
  // Every undo and redo is checked against whole copies of the page taken at the boundaries;
  // to undo every step at the end, the history keeps them all.
  History history(options.undo_all ? static_cast<size_t>(events) + 1 : History::kSteps);
  std::string undo_failure;
  UndoRecord record(history.capacity(), [&](const std::string& what) {
    if (undo_failure.empty())
      undo_failure = what + " after event " + std::to_string(backend.delivered());
  });
  history.watch = &record;
  if (options.undo_all)
    backend.undo_all_at_end([&] { record.arm(); }, [&] { return record.ran_out(); });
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
  if (result.failure.empty() && options.undo_all && !record.back_at_start(page))
    result.failure = "undoing every step did not bring back the page the editor started with";
  return result;
}

}  // namespace traxelon::storm
