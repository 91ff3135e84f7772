// Memory of the undo history: the peak resident memory when the editor first waits, and after
// ROUNDS rounds of one action of every kind (a component taken from the menu bar and placed,
// taken up from the page and placed again, a wire, an erase stroke, a run of typing, the four
// page shifts, a Load of the example schematic), then after undoing and redoing the 1000 steps
// kept. Goal: the peak grows by at most 1 MiB. Runs the real loop headless, in a scratch directory.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/console.h"
#include "display/keys.h"
#include "interaction/editor.h"
#include "page/page.h"

namespace {

using namespace traxelon;

struct Done {};

// The peak resident memory of this process so far, in KiB.
long peak_kib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// Makes each round of the script as the editor asks for it, so that the script itself takes no
// memory to speak of.
class RoundsBackend final : public Backend {
 public:
  RoundsBackend(long rounds, const History& history) : rounds_(rounds), history_(history) {}

  bool mouse_present() override { return true; }
  void collect(InputSink& sink, bool wait) override {
    if (!wait) return;
    if (start_kib < 0) start_kib = peak_kib();
    if (next_ == script_.size()) {
      script_.clear();
      next_ = 0;
      if (made_ < rounds_) {
        round(static_cast<int>(made_++));
      } else if (made_++ == rounds_) {
        acted_kib = peak_kib();
        held = history_.undo_steps();
        for (size_t i = 0; i < held; ++i) key(keys::kUndo);  // undo every step kept
        for (size_t i = 0; i < held; ++i) key(keys::kRedo);  // and redo them
      } else {
        throw Done{};
      }
    }
    const Item& item = script_[next_++];
    if (item.is_key)
      sink.key_arrived(item.code);
    else
      sink.mouse_arrived(item.ev);
  }
  void end(const std::string&, const std::string&) override {}

  long start_kib = -1, acted_kib = -1;
  size_t held = 0;

 private:
  struct Item {
    bool is_key;
    uint8_t code;
    MouseEvent ev;
  };

  void mouse(int buttons, int col, int row) {
    script_.push_back({false, 0,
                       MouseEvent{static_cast<uint16_t>(buttons), static_cast<int16_t>(col),
                                  static_cast<int16_t>(row)}});
  }
  void click(int col, int row) {
    mouse(1, col, row);
    mouse(0, col, row);
  }
  void key(int code) { script_.push_back({true, static_cast<uint8_t>(code), {}}); }

  void round(int r) {
    const int col = 5 + r % 40, row = 3 + r % 12;
    click(3 * (1 + r % 16), 0);  // a component from the menu bar
    click(col, row);             // placed
    click(col, row);             // taken up from the page
    click(col, row + 1);         // and placed again
    mouse(1, col, row + 4);      // a wire along the row and down
    for (int c = col + 1; c <= col + 20; ++c) mouse(1, c, row + 4);
    for (int w = row + 5; w <= row + 8; ++w) mouse(1, col + 20, w);
    mouse(0, col + 20, row + 8);
    mouse(2, col + 10, row + 4);  // erased in part
    for (int c = col + 11; c <= col + 15; ++c) mouse(2, c, row + 4);
    mouse(0, col + 15, row + 4);
    click(col, row + 9);  // a label
    for (char ch : std::string("R" + std::to_string(r) + " 4k7\b\r10n")) key(ch);
    for (int code : {keys::kShiftLeft, keys::kShiftRight, keys::kShiftUp, keys::kShiftDown})
      key(code);   // the four page shifts
    click(57, 0);  // Load
  }

  long rounds_;
  const History& history_;
  std::vector<Item> script_;
  size_t next_ = 0;
  long made_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const long rounds = argc > 1 ? std::atol(argv[1]) : 1000;
  std::string scratch = (std::filesystem::temp_directory_path() / "traxelon-bench-XXXXXX").string();
  if (mkdtemp(scratch.data()) == nullptr) return 1;
  for (const char* name : {"traxelon.txt", "traxelon.dat"})
    std::filesystem::copy_file(std::filesystem::path(TRAXELON_SOURCE_DIR) / "examples" / name,
                               std::filesystem::path(scratch) / name);
  const auto home = std::filesystem::current_path();
  std::filesystem::current_path(scratch);

  History history;
  RoundsBackend backend(rounds, history);
  Console con(backend);
  Page page;
  int status = 0;
  try {
    run_editor(page, con, history);
  } catch (const Done&) {
  } catch (const ProcessEnd&) {
    std::puts("history: the editor ended early");
    status = 1;
  }
  std::filesystem::current_path(home);
  std::filesystem::remove_all(scratch);
  if (status != 0) return status;

  const long end_kib = peak_kib();
  std::printf("history: %ld rounds of 12 actions, %zu steps held, each undone and redone\n", rounds,
              backend.held);
  std::printf(
      "history: peak resident memory %ld KiB at start, %ld KiB after the actions (+%ld), "
      "%ld KiB after undo and redo (+%ld)\n",
      backend.start_kib, backend.acted_kib, backend.acted_kib - backend.start_kib, end_kib,
      end_kib - backend.start_kib);
  const bool within = end_kib - backend.start_kib <= 1024;
  std::printf("history: goal at most +1024 KiB: %s\n", within ? "met" : "MISSED");
  return within ? 0 : 1;
}
