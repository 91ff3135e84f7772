// The input decoder over arbitrary bytes. The first byte picks UTF-8 or ISO 8859-1 and seeds the
// sizes of the reads the rest arrives in. Checked: the events decoded from those reads are the
// same, in the same order, as from the whole input in one read (the stream order); every mouse
// report names a cell on the screen and known buttons; an extended key's 0 is always followed
// by its scan code and never by the break key; nothing is left pending after the Esc delay.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "display/input_decoder.h"
#include "fuzz/fuzz.h"

namespace {

class Check final : public traxelon::InputSink {
 public:
  void key_arrived(uint8_t code) override {
    if (extended_open) std::abort();  // an extended key's 0 is followed by its scan code
    log += 'k';
    log += static_cast<char>(code);
    extended_open = code == 0;
  }
  void scan_code_arrived(uint8_t code) override {
    if (!extended_open) std::abort();  // a scan code comes only after a 0
    log += 's';
    log += static_cast<char>(code);
    extended_open = false;
  }
  void break_arrived() override {
    if (extended_open) std::abort();
    log += 'b';
  }
  void mouse_arrived(traxelon::MouseEvent ev) override {
    if (extended_open || ev.col < 0 || ev.col >= traxelon::kColumns || ev.row < 0 ||
        ev.row >= traxelon::kRows || (ev.buttons & ~7) != 0)
      std::abort();
    log += 'm';
    log += static_cast<char>(ev.buttons);
    log += static_cast<char>(ev.col);
    log += static_cast<char>(ev.row);
  }
  std::string log;
  bool extended_open = false;
};

// Decodes `bytes` in reads whose sizes come from `seed` (0: one read), then lets the Esc delay
// pass.
std::string run(std::string_view bytes, bool utf8, uint32_t seed) {
  // A key from the terminal's description as a control sequence, and one as Esc and a letter.
  traxelon::InputDecoder decoder(utf8, {{"\x1b[25~", 133}, {"\x1bh", 71}});
  Check check;
  for (size_t at = 0; at < bytes.size();) {
    size_t size = bytes.size();
    if (seed != 0) {
      seed = seed * 1103515245u + 12345u;
      // Mostly short reads; now and then one long enough to cross the length bounds.
      size = (seed >> 16) % 16 == 0 ? 1 + (seed >> 20) % 300 : 1 + (seed >> 20) % 8;
    }
    decoder.feed(bytes.substr(at, size), check);
    at += size;
  }
  decoder.expire(check);
  if (decoder.pending() || check.extended_open) std::abort();
  return check.log;
}

}  // namespace

FUZZ_TARGET(decoder) {
  if (size == 0) return;
  bool utf8 = (data[0] & 0x80) == 0;
  uint32_t seed = 1u + data[0];
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (run(bytes, utf8, seed) != run(bytes, utf8, 0)) std::abort();
}
