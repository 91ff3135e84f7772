/*
 * Asks the terminfo database about one terminal type and copies the answers into plain strings,
 * numbers and flags. lookup_terminal makes the type's entry current, reads it through text, flag
 * and capabilities, then puts back the entry that was current before. Those helpers read whatever
 * entry is current, so they give the right answers only between these two steps. The Capabilities
 * methods later fill the copied patterns with numbers through tiparm, and reports_mouse falls back
 * on the type's name when terminfo gives no mouse.
 */
#include "display/terminal_info.h"

#include <cstring>
#include <utility>

// term.h defines a macro for every capability name, so it stays in this file.
#include <term.h>

namespace traxelon {

namespace {

// A capability string without its padding ("$<5>"), or empty.
std::string text(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr answers null for a capability the entry lacks and -1 cast to a pointer for a name
  // that is no string capability; neither may be dereferenced.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      if (const char* close = std::strchr(p, '>')) {
        // Moves to the '>' and lets the loop step past it, so "\x1b[H$<5>" gives "\x1b[H"; a "$<"
        // that is never closed is copied as it stands.
        p = close;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

bool flag(const char* name) {
  // tigetflag answers 0 for an absent flag and -1 for a name that is no boolean capability, so a
  // plain test for non-zero would take the latter as set.
  return tigetflag(name) > 0;
}

std::string evaluate(const std::string& pattern, int a, int b = 0) {
  if (pattern.empty()) return {};
  const char* out = tiparm(pattern.c_str(), a, b);
  return out == nullptr ? std::string() : std::string(out);
}

// Where `s` holds the window operation CSI `op` [; params] t, as [start, end); npos when nowhere.
std::pair<size_t, size_t> window_op(const std::string& s, std::string_view op) {
  const std::string head = "\x1b[" + std::string(op);
  for (size_t at = s.find(head); at != std::string::npos; at = s.find(head, at + 1)) {
    size_t end = at + head.size();
    // With op "22", "\x1b[22;0;0t" passes and gives [0, 9), while "\x1b[220t" stops here.
    // "\x1b[22;1m" passes too, but fails the test for the final 't' below.
    if (end < s.size() && s[end] != ';' && s[end] != 't') continue;  // another number
    while (end < s.size() && (s[end] == ';' || (s[end] >= '0' && s[end] <= '9'))) ++end;
    if (end < s.size() && s[end] == 't') return {at, end + 1};
  }
  return {std::string::npos, std::string::npos};
}

// Some entries push the window title on a stack on entering the alternate screen (CSI 22 t) and
// pop it on leaving (CSI 23 t). The editor never sets a title, so both go, together: a pop
// without its push would take a title someone else pushed.
void drop_title_stack(std::string& smcup, std::string& rmcup) {
  const auto push = window_op(smcup, "22");
  const auto pop = window_op(rmcup, "23");
  if (push.first == std::string::npos || pop.first == std::string::npos) return;
  smcup.erase(push.first, push.second - push.first);
  rmcup.erase(pop.first, pop.second - pop.first);
}

Capabilities capabilities() {
  Capabilities c;
  c.bce = flag("bce");
  c.am = flag("am");
  c.xenl = flag("xenl");
  c.cup = text("cup");
  c.hpa = text("hpa");
  c.vpa = text("vpa");
  c.cuf = text("cuf");
  c.cr = text("cr");
  c.home = text("home");
  c.cud1 = text("cud1");
  c.cuu1 = text("cuu1");
  c.cub1 = text("cub1");
  c.cuf1 = text("cuf1");
  c.el = text("el");
  c.ech = text("ech");
  c.clear = text("clear");
  c.smir = text("smir");
  c.rmir = text("rmir");
  c.ich1 = text("ich1");
  c.ich = text("ich");
  c.dch1 = text("dch1");
  c.dch = text("dch");
  c.il1 = text("il1");
  c.il = text("il");
  c.dl1 = text("dl1");
  c.dl = text("dl");
  c.csr = text("csr");
  c.ind = text("ind");
  c.ri = text("ri");
  c.sgr0 = text("sgr0");
  c.sgr0_update = c.sgr0;
  if (std::string rmacs = text("rmacs"); !rmacs.empty()) {
    // With sgr0 "\x1b(B\x1b[m" and rmacs "\x1b(B", "\x1b[m" is left; c.sgr0 itself stays whole.
    if (size_t at = c.sgr0_update.find(rmacs); at != std::string::npos)
      c.sgr0_update.erase(at, rmacs.size());
  }
  c.bold = text("bold");
  c.rev = text("rev");
  c.blink = text("blink");
  c.setaf = text("setaf");
  c.setab = text("setab");
  c.op = text("op");
  int colours = tigetnum("colors");
  // A count without both setting sequences is useless, so it becomes 0, as do counts below 8 and
  // the negative answer tigetnum gives for an absent number.
  c.colours = !c.setaf.empty() && !c.setab.empty() && colours >= 8 ? colours : 0;
  c.smcup = text("smcup");
  c.rmcup = text("rmcup");
  drop_title_stack(c.smcup, c.rmcup);
  c.cnorm = text("cnorm");
  c.bel = text("bel");
  return c;
}

}  // namespace

std::string Capabilities::at(int r, int col) const {
  // Both numbers are 0-based; a pattern containing %i adds the one itself, so
  // "\x1b[%i%p1%d;%p2%dH" with (4, 9) gives "\x1b[5;10H".
  return evaluate(cup, r, col);
}
std::string Capabilities::column(int col) const {
  return evaluate(hpa, col);
}
std::string Capabilities::row(int r) const {
  return evaluate(vpa, r);
}
std::string Capabilities::right(int n) const {
  return evaluate(cuf, n);
}
std::string Capabilities::erase(int n) const {
  return evaluate(ech, n);
}
std::string Capabilities::insert(int n) const {
  return evaluate(ich, n);
}
std::string Capabilities::remove(int n) const {
  return evaluate(dch, n);
}
std::string Capabilities::insert_rows(int n) const {
  return evaluate(il, n);
}
std::string Capabilities::delete_rows(int n) const {
  return evaluate(dl, n);
}
std::string Capabilities::region(int top, int bottom) const {
  return evaluate(csr, top, bottom);
}
std::string Capabilities::foreground(int colour) const {
  return evaluate(setaf, colour);
}
std::string Capabilities::background(int colour) const {
  return evaluate(setab, colour);
}

std::optional<TerminalInfo> lookup_terminal(const std::string& term) {
  int error = 0;
  TERMINAL* previous = cur_term;
  // Given somewhere to store the error, setupterm returns on failure; with a null pointer it would
  // print a message and exit the process.
  if (setupterm(term.c_str(), 1, &error) != 0) {  // 0: OK, as curses names it
    set_curterm(previous);
    return std::nullopt;
  }
  TerminalInfo info;
  info.caps = capabilities();
  // gn marks a generic type and hc a hardcopy one, so either rules out drawing a screen even when
  // cup is present.
  info.addressable = !info.caps.cup.empty() && !flag("gn") && !flag("hc");
  info.mouse = !text("kmous").empty();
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
    if (std::string bytes = text(key.name); !bytes.empty()) info.keys.push_back({bytes, key.scan});
  // Everything in info is a copy by now, so the entry can be freed before the earlier one becomes
  // current again.
  del_curterm(cur_term);
  set_curterm(previous);
  return info;
}

bool reports_mouse(std::string_view term, bool terminfo_mouse) {
  // "xterm-256color" gives "xterm"; without a '-', find returns npos and substr keeps the whole
  // name.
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
