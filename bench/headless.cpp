// Events per second through the real event loop, headless, and the peak resident memory.
// A fixed round of clicks, drags, typing, a page shift and a placed resistor is played over and
// over by a backend that makes each batch as the editor asks for it.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/console.h"
#include "display/keys.h"
#include "interaction/editor.h"
#include "page/page.h"

namespace {

using namespace traxelon;

struct Done {};

class LoopBackend final : public Backend {
 public:
  explicit LoopBackend(long rounds) : rounds_(rounds) {
    auto mouse = [&](int b, int col, int row) {
      round_.push_back({false, 0,
                        MouseEvent{static_cast<uint16_t>(b), static_cast<int16_t>(col),
                                   static_cast<int16_t>(row)}});
    };
    auto key = [&](int code) { round_.push_back({true, static_cast<uint8_t>(code), {}}); };
    mouse(1, 3, 0);  // take a resistor
    mouse(0, 3, 0);
    mouse(1, 10, 5);  // place it
    mouse(0, 10, 5);
    mouse(1, 10, 8);  // a wire across and back, then an erase
    for (int col = 11; col <= 40; ++col) mouse(1, col, 8);
    for (int row = 9; row <= 15; ++row) mouse(1, 40, row);
    mouse(0, 40, 15);
    mouse(2, 40, 16);
    for (int col = 39; col >= 20; --col) mouse(2, col, 16);
    mouse(0, 20, 16);
    mouse(1, 5, 20);  // type a label
    mouse(0, 5, 20);
    for (char ch : std::string("R1 4k7 GND")) key(ch);
    key(keys::kShiftRight);  // shift right and back
    key(keys::kShiftLeft);
    mouse(1, 10, 5);  // take the resistor up again and drop it back
    mouse(0, 10, 5);
    mouse(1, 10, 5);
    mouse(0, 10, 5);
  }

  bool mouse_present() override { return true; }
  void collect(InputSink& sink, bool wait) override {
    if (!wait) return;
    if (next_ == round_.size()) {
      next_ = 0;
      if (--rounds_ <= 0) throw Done{};
    }
    const Item& item = round_[next_++];
    ++events_;
    if (item.is_key)
      sink.key_arrived(item.code);
    else
      sink.mouse_arrived(item.ev);
  }
  void end(const std::string&, const std::string&) override {}
  long events() const { return events_; }

 private:
  struct Item {
    bool is_key;
    uint8_t code;
    MouseEvent ev;
  };
  std::vector<Item> round_;
  size_t next_ = 0;
  long rounds_;
  long events_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  long rounds = argc > 1 ? std::atol(argv[1]) : 20000;
  LoopBackend backend(rounds);
  Console con(backend);
  Page page;
  auto start = std::chrono::steady_clock::now();
  try {
    run_editor(page, con);
  } catch (const Done&) {
  } catch (const ProcessEnd&) {
    std::puts("headless: the editor ended early");
    return 1;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("headless: %ld events in %.3f s: %.0f events/s\n", backend.events(), seconds,
              backend.events() / seconds);
  std::printf("headless: peak resident memory %ld KiB\n", usage.ru_maxrss);
  return 0;
}
