#include "display/terminal_info.h"

// term.h defines a macro for every capability name, so it stays in this file.
#include <curses.h>
#include <term.h>

namespace traxelon {

std::optional<TerminalInfo> lookup_terminal(const std::string& term) {
  int error = 0;
  TERMINAL* previous = cur_term;
  if (setupterm(term.c_str(), 1, &error) != OK) {
    set_curterm(previous);
    return std::nullopt;
  }
  auto text = [](const char* name) -> const char* {
    char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
  };
  TerminalInfo info;
  info.addressable = text("cup") != nullptr && tigetflag("gn") <= 0 && tigetflag("hc") <= 0;
  info.mouse = text("kmous") != nullptr;
  static constexpr struct {
    const char* name;
    uint8_t scan;
  } kKeys[] = {
      {"kcuu1", 72}, {"kcud1", 80}, {"kcub1", 75}, {"kcuf1", 77}, {"khome", 71}, {"kend", 79},
      {"kpp", 73},   {"knp", 81},   {"kich1", 82}, {"kdch1", 83}, {"kf1", 59},   {"kf2", 60},
      {"kf3", 61},   {"kf4", 62},   {"kf5", 63},   {"kf6", 64},   {"kf7", 65},   {"kf8", 66},
      {"kf9", 67},   {"kf10", 68},  {"kf11", 133}, {"kf12", 134}, {"kcbt", 15},
  };
  for (const auto& key : kKeys)
    if (const char* bytes = text(key.name)) info.keys.push_back({bytes, key.scan});
  del_curterm(cur_term);
  set_curterm(previous);
  return info;
}

bool reports_mouse(std::string_view term, bool terminfo_mouse) {
  std::string_view family = term.substr(0, term.find('-'));
  if (family == "linux") return false;
  if (terminfo_mouse) return true;
  static constexpr std::string_view kXtermLike[] = {
      "xterm", "screen", "tmux",  "rxvt",   "vte",   "gnome",  "konsole", "kitty",   "alacritty",
      "foot",  "st",     "putty", "mintty", "iterm", "iterm2", "wezterm", "contour", "ghostty"};
  for (std::string_view name : kXtermLike)
    if (family == name) return true;
  return false;
}

}  // namespace traxelon
