// A short message on the menu bar row, over the command words from Save on (one too long for
// them over the whole row), for about two seconds or until the next key or click; then the menu
// bar shows again by itself.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string_view>

#include "display/console.h"
#include "display/menu_bar.h"

namespace traxelon {

class MenuMessage {
 public:
  static constexpr int kFirstColumn = menu_bar::kSave.first;
  static constexpr std::chrono::seconds kShown{2};

  // Shows `text` (code page 437, cut to the row) in the menu bar's colours and has the wait take
  // it away again.
  void show(Console& con, std::string_view text);
  // The same until dismiss(), however long that is.
  void hold(Console& con, std::string_view text);
  // Takes the message away now, where the row still shows it.
  void dismiss(Console& con);

 private:
  std::array<uint16_t, kColumns> under_{};    // the cells the message covers
  std::array<uint16_t, kColumns> message_{};  // the cells as the message wrote them
  int first_ = kFirstColumn;                  // where it begins
  bool shown_ = false;
};

}  // namespace traxelon
