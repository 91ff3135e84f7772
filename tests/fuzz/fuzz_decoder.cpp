// The input decoder over arbitrary bytes. The first byte picks UTF-8 or ISO 8859-1 and the size
// of the reads the rest arrives in. Checked: every mouse report names a cell on the screen and
// known buttons, an extended key's 0 is always followed by its scan code, nothing is left
// pending after the Esc delay, and (for inputs too short to overflow what a pending sequence
// may hold) the way the bytes are split into reads changes nothing.
#include <cstdlib>
#include <string>
#include <string_view>

#include "display/input_decoder.h"
#include "fuzz/fuzz.h"

namespace {

class Check final : public traxelon::InputSink {
 public:
  void key_arrived(uint8_t code) override {
    log += 'k';
    log += static_cast<char>(code);
    extended_open = !extended_open && code == 0;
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

std::string run(std::string_view bytes, bool utf8, size_t read_size) {
  // A key from the terminal's description as a control sequence, and one as Esc and a letter.
  traxelon::InputDecoder decoder(utf8, {{"\x1b[25~", 133}, {"\x1bh", 71}});
  Check check;
  for (size_t at = 0; at < bytes.size(); at += read_size)
    decoder.feed(bytes.substr(at, read_size), check);
  decoder.expire(check);
  if (decoder.pending() || check.extended_open) std::abort();
  return check.log;
}

}  // namespace

FUZZ_TARGET(decoder) {
  if (size == 0) return;
  bool utf8 = (data[0] & 0x80) == 0;
  size_t read_size = 1 + data[0] % 8;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string split = run(bytes, utf8, read_size);
  if (bytes.size() <= 64 && split != run(bytes, utf8, bytes.size() + 1)) std::abort();
}
