#include "display/menu_message.h"

namespace traxelon {

namespace {

constexpr uint16_t kMenuColours = 0x6000;  // black on brown, as the menu bar

}  // namespace

void MenuMessage::show(Console& con, std::string_view text) {
  hold(con, text);
  // One wake-up at a time: a later message's replaces this one's, and after an early dismissal
  // it finds nothing to take away.
  con.wake_at(con.now() + kShown, [this, &con] { dismiss(con); });
}

void MenuMessage::hold(Console& con, std::string_view text) {
  dismiss(con);
  Display& d = con.display();
  first_ = static_cast<int>(text.size()) > kColumns - kFirstColumn ? 0 : kFirstColumn;
  for (int i = 0; i < kColumns - first_; ++i) {
    uint16_t& cell = d.at(first_ + i, 0);
    under_[i] = cell;
    const auto ch = static_cast<uint8_t>(i < static_cast<int>(text.size()) ? text[i] : ' ');
    cell = message_[i] = static_cast<uint16_t>(kMenuColours | ch);
  }
  shown_ = true;
}

void MenuMessage::dismiss(Console& con) {
  if (!shown_) return;
  shown_ = false;
  // A repaint or an echo since may have written over the message: those cells stay as they are.
  Display& d = con.display();
  for (int i = 0; i < kColumns - first_; ++i) {
    uint16_t& cell = d.at(first_ + i, 0);
    if (cell == message_[i]) cell = under_[i];
  }
}

}  // namespace traxelon
