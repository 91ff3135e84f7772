// The painter against a small model terminal: whatever the painter sends, replayed on the
// model, must show the display cell for cell with the cursor in place, and never scroll; and
// the bytes for the common updates are the fewest that do it.
#include "display/painter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/terminal_info.h"
#include "menu_bar.h"

namespace traxelon {
namespace {

constexpr uint16_t kPage = 0x1E00, kTyped = 0x1F00, kMenu = 0x6000;

Capabilities caps_of(const char* term) {
  std::optional<TerminalInfo> info = lookup_terminal(term);
  if (!info) throw std::runtime_error(std::string("no terminfo entry for ") + term);
  return info->caps;
}

// A terminal as far as the painter's sequences go: cursor moves, erases, SGR, insertion and
// deletion of cells and rows, a scroll region, and the right margin as am and xenl say. With
// `pen_fills` it erases in the pen's background whatever its entry says, as tmux does.
class ModelTerminal {
 public:
  ModelTerminal(const Capabilities& caps, int rows, int columns, bool utf8, bool pen_fills = false)
      : caps_(caps),
        rows_(rows),
        columns_(columns),
        utf8_(utf8),
        pen_fills_(pen_fills),
        cells_(rows, std::vector<Look>(columns, Look{U'?', {}})),
        bottom_(rows - 1) {}

  void feed(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
      unsigned char ch = static_cast<unsigned char>(bytes[i]);
      if (ch == 0x1b) {
        i = escape(bytes, i);
      } else if (ch == '\r') {
        col_ = 0, pending_ = false, ++i;
      } else if (ch == '\n') {
        down(), ++i;
      } else if (ch == '\b') {
        if (col_ > 0) --col_;
        pending_ = false, ++i;
      } else if (ch == 0x0f || ch == 0x0e) {
        ++i;
      } else if (ch < 0x20) {
        ADD_FAILURE() << "control byte " << int(ch);
        ++i;
      } else {
        char32_t glyph = ch;
        size_t len = 1;
        if (utf8_ && ch >= 0x80) {
          len = ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
          glyph = ch & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
          for (size_t k = 1; k < len; ++k) glyph = glyph << 6 | (bytes[i + k] & 0x3F);
        }
        if (!utf8_) {
          EXPECT_LT(ch, 0x80) << "a byte beyond ASCII without UTF-8";
        }
        put(glyph);
        i += len;
      }
    }
  }

  const Look& at(int col, int row) const { return cells_[row][col]; }
  int row() const { return row_; }
  int col() const { return col_; }
  bool scrolled() const { return scrolled_; }
  bool whole_screen_region() const { return top_ == 0 && bottom_ == rows_ - 1; }

 private:
  // Rows `from` to the bottom of the region move down (n > 0) or up (n < 0), blanks coming in.
  void scroll(int from, int n) {
    for (; n > 0; --n) {
      cells_.erase(cells_.begin() + bottom_);
      cells_.insert(cells_.begin() + from, std::vector<Look>(columns_, erased()));
    }
    for (; n < 0; ++n) {
      cells_.erase(cells_.begin() + from);
      cells_.insert(cells_.begin() + bottom_, std::vector<Look>(columns_, erased()));
    }
  }
  void down() {
    pending_ = false;
    if (row_ == bottom_ && whole_screen_region()) {
      scrolled_ = true;  // the whole screen would scroll: the painter must never cause it
    } else if (row_ == bottom_) {
      scroll(top_, -1);
    } else if (row_ + 1 < rows_) {
      ++row_;
    }
  }
  void put(char32_t glyph) {
    if (pending_) {
      pending_ = false;
      col_ = 0;
      down();
    }
    if (insert_) {
      std::vector<Look>& line = cells_[row_];
      line.insert(line.begin() + col_, Look{});
      line.pop_back();
    }
    cells_[row_][col_] = Look{glyph == 0xA0 ? U' ' : glyph, pen_};
    if (col_ + 1 < columns_) {
      ++col_;
    } else if (caps_.am && caps_.xenl) {
      pending_ = true;
    } else if (caps_.am) {
      col_ = 0;
      down();
    }
  }
  Look erased() const {
    Look look;
    look.style.bg = caps_.bce || pen_fills_ ? pen_.bg : -1;
    return look;
  }
  void sgr(const std::vector<int>& p) {
    if (p.empty()) pen_ = CellStyle{};
    for (size_t k = 0; k < p.size(); ++k) {
      int v = p[k];
      if (v == 0)
        pen_ = CellStyle{};
      else if (v == 1)
        pen_.bold = true;
      else if (v == 5)
        pen_.blink = true;
      else if (v == 7)
        pen_.reverse = true;
      else if (v >= 30 && v <= 37)
        pen_.fg = v - 30;
      else if (v >= 40 && v <= 47)
        pen_.bg = v - 40;
      else if (v >= 90 && v <= 97)
        pen_.fg = v - 90 + 8;
      else if (v >= 100 && v <= 107)
        pen_.bg = v - 100 + 8;
      else if (v == 39)
        pen_.fg = -1;
      else if (v == 49)
        pen_.bg = -1;
      else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
        (v == 38 ? pen_.fg : pen_.bg) = p[k + 2];
        k += 2;
      } else if (v != 10) {
        ADD_FAILURE() << "SGR " << v;
      }
    }
  }
  size_t escape(std::string_view b, size_t i) {
    if (i + 1 < b.size() && (b[i + 1] == '(' || b[i + 1] == ')')) return i + 3;
    if (i + 1 < b.size() && b[i + 1] == 'M') {  // reverse index
      pending_ = false;
      if (row_ == top_)
        scroll(top_, 1);
      else if (row_ > 0)
        --row_;
      return i + 2;
    }
    if (i + 1 >= b.size() || b[i + 1] != '[') {
      ADD_FAILURE() << "escape " << b.substr(i, 4);
      return i + 2;
    }
    size_t j = i + 2;
    bool priv = j < b.size() && b[j] == '?';
    if (priv) ++j;
    std::vector<int> p;
    int value = -1;
    for (; j < b.size() && (std::isdigit(static_cast<unsigned char>(b[j])) || b[j] == ';'); ++j) {
      if (b[j] == ';') {
        p.push_back(value < 0 ? 0 : value);
        value = -1;
      } else {
        value = (value < 0 ? 0 : value) * 10 + (b[j] - '0');
      }
    }
    if (value >= 0) p.push_back(value);
    char final = b[j];
    auto arg = [&](size_t k, int def) { return k < p.size() && p[k] > 0 ? p[k] : def; };
    if (priv) return j + 1;
    switch (final) {
      case 'H':
        row_ = arg(0, 1) - 1, col_ = arg(1, 1) - 1, pending_ = false;
        break;
      case 'G':
        col_ = arg(0, 1) - 1, pending_ = false;
        break;
      case 'd':
        row_ = arg(0, 1) - 1, pending_ = false;
        break;
      case 'C':
        col_ = std::min(columns_ - 1, col_ + arg(0, 1)), pending_ = false;
        break;
      case 'A':
        row_ = std::max(row_ < top_ ? 0 : top_, row_ - arg(0, 1)), pending_ = false;
        break;
      case 'K':
        for (int c = col_; c < columns_; ++c) cells_[row_][c] = erased();
        break;
      case 'X':
        for (int c = col_; c < std::min(columns_, col_ + arg(0, 1)); ++c)
          cells_[row_][c] = erased();
        break;
      case 'J':
        for (int r = arg(0, 0) == 2 ? 0 : row_; r < rows_; ++r)
          for (int c = r == row_ && arg(0, 0) != 2 ? col_ : 0; c < columns_; ++c)
            cells_[r][c] = erased();
        break;
      case '@': {
        std::vector<Look>& line = cells_[row_];
        for (int n = arg(0, 1); n > 0; --n) {
          line.insert(line.begin() + col_, erased());
          line.pop_back();
        }
        break;
      }
      case 'P': {
        std::vector<Look>& line = cells_[row_];
        for (int n = arg(0, 1); n > 0; --n) {
          line.erase(line.begin() + col_);
          line.push_back(erased());
        }
        break;
      }
      case 'L':
      case 'M':
        if (row_ >= top_ && row_ <= bottom_) {
          scroll(row_, final == 'L' ? arg(0, 1) : -arg(0, 1));
          col_ = 0, pending_ = false;
        }
        break;
      case 'r':
        top_ = arg(0, 1) - 1, bottom_ = arg(1, rows_) - 1;
        row_ = col_ = 0, pending_ = false;  // as xterm, home
        break;
      case 'h':
      case 'l':
        if (arg(0, 0) == 4) insert_ = final == 'h';
        break;
      case 'm':
        sgr(p);
        break;
      default:
        ADD_FAILURE() << "CSI " << final;
    }
    return j + 1;
  }

  Capabilities caps_;
  int rows_, columns_;
  bool utf8_, pen_fills_;
  std::vector<std::vector<Look>> cells_;
  int top_ = 0, bottom_;  // the scroll region
  int row_ = 0, col_ = 0;
  bool pending_ = false, insert_ = false, scrolled_ = false;
  CellStyle pen_;
};

// A terminal, what the painter knows of it, and the painter's bytes for each update.
struct Fixture {
  Fixture(const char* term, bool utf8 = true, int rows = kRows, int columns = kColumns)
      : Fixture(caps_of(term), utf8, rows, columns) {}
  Fixture(const Capabilities& c, bool utf8 = true, int rows = kRows, int columns = kColumns,
          bool pen_fills = false)
      : caps(c), terminal(c, rows, columns, utf8, pen_fills) {
    shown.rows = rows;
    shown.columns = columns;
    shown.utf8 = utf8;
  }
  // Paints `display` and checks that the model terminal shows it; returns the bytes.
  std::string paint(const Display& display) {
    std::string bytes = traxelon::paint(caps, shown, display);
    terminal.feed(bytes);
    EXPECT_FALSE(terminal.scrolled());
    EXPECT_TRUE(terminal.whole_screen_region());
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kColumns; ++col) {
        Look want = look_of(display.at(col, row), caps, shown.utf8);
        EXPECT_TRUE(looks_same(terminal.at(col, row), want))
            << "cell " << col << "," << row << " shows U+" << std::hex
            << uint32_t(terminal.at(col, row).glyph) << " wants U+" << uint32_t(want.glyph);
      }
    EXPECT_EQ(terminal.col(), display.cursor_col - 1);
    EXPECT_EQ(terminal.row(), display.cursor_row - 1);
    return bytes;
  }
  Capabilities caps;
  ModelTerminal terminal;
  Shown shown;
};

// The start screen: the page in yellow on blue, the menu bar in black on brown.
Display start_screen() {
  Display d;
  d.cells.fill(kPage | ' ');
  for (int col = 0; col < kColumns; ++col)
    d.at(col, 0) = static_cast<uint16_t>(kMenu | static_cast<uint8_t>(testing::kMenuBarCodes[col]));
  d.cursor_col = 41;
  d.cursor_row = 13;
  return d;
}

void type(Display& d, std::string_view text, uint16_t attr = kTyped) {
  for (char ch : text) {
    d.at(d.cursor_col - 1, d.cursor_row - 1) = static_cast<uint16_t>(attr | uint8_t(ch));
    ++d.cursor_col;
  }
}

TEST(Painter, TypingCostsTheGlyphAloneOnceThePenIsRight) {
  for (const char* term : {"tmux-256color", "xterm-256color", "screen"}) {
    SCOPED_TRACE(term);
    Fixture f(term);
    Display d = start_screen();
    f.paint(d);
    d.cursor_col = 11, d.cursor_row = 6;
    EXPECT_EQ(f.paint(d), "\x1b[6;11H");  // a click: the cursor alone
    type(d, "a");
    std::string first = f.paint(d);
    // The first typed character after a repaint: one SGR for the colour that changed.
    // (With bce the first paint ends on the menu bar, whose background differs too.)
    std::string sgr = std::string(term) == "screen"           ? "\x1b[37m"
                      : std::string(term) == "xterm-256color" ? "\x1b[97;44m"
                                                              : "\x1b[97m";
    EXPECT_EQ(first, sgr + "a");
    type(d, "b");
    EXPECT_EQ(f.paint(d), "b");
    EXPECT_EQ(f.paint(d), "");  // nothing changed: nothing sent
  }
}

TEST(Painter, AStrokeIsOneGlyphAStep) {
  Fixture f("tmux-256color");
  Display d = start_screen();
  f.paint(d);
  d.cursor_col = 25, d.cursor_row = 13;
  f.paint(d);
  // Each drag step writes '-' into the cell it left and the cursor moves into the next.
  std::vector<std::string> steps;
  for (int col = 24; col < 30; ++col) {
    d.at(col, 12) = kTyped | '-';
    d.cursor_col = col + 2;
    steps.push_back(f.paint(d));
  }
  EXPECT_EQ(steps[0], "\x1b[97m-");
  for (size_t k = 1; k < steps.size(); ++k) EXPECT_EQ(steps[k], "-") << k;
  // A step down: the echo lands where the cursor was, and the cursor goes on down the column.
  d.cursor_col = 30, d.cursor_row = 14;
  f.paint(d);
  d.at(29, 13) = kTyped | '|';
  d.cursor_col = 30, d.cursor_row = 15;
  EXPECT_EQ(f.paint(d), "|\n\b");
}

TEST(Painter, ColourChangesMidRowAreOneSequenceEach) {
  Fixture f("tmux-256color");
  Display d = start_screen();
  f.paint(d);
  d.at(10, 3) = kTyped | 'a';
  d.at(11, 3) = kPage | 'b';
  d.at(12, 3) = 0x4F00 | 'c';  // bright white on red
  d.at(13, 3) = 0x9E00 | 'd';  // blinking
  d.cursor_col = 15, d.cursor_row = 4;
  EXPECT_EQ(f.paint(d), "\x1b[4;11H\x1b[97ma\x1b[93mb\x1b[97;41mc\x1b[5;93;44md");
}

TEST(Painter, ShortGapsAreWrittenOverLongOnesMovedPast) {
  Fixture f("tmux-256color");
  Display d = start_screen();
  f.paint(d);
  d.at(10, 5) = kPage | 'a';
  d.at(13, 5) = kPage | 'b';  // two unchanged blanks between: cheaper to write them
  d.at(40, 5) = kPage | 'c';  // far off: a cursor move
  d.cursor_col = 42, d.cursor_row = 6;
  EXPECT_EQ(f.paint(d), "\x1b[6;11Ha  b\x1b[41Gc");
}

TEST(Painter, FirstPaintClearsWithTheBackgroundWhereTheTerminalErasesInIt) {
  Fixture bce("xterm-256color"), plain("tmux-256color");
  Display d = start_screen();
  std::string with = bce.paint(d), without = plain.paint(d);
  EXPECT_LT(with.size(), 200u);  // the clear colours the page; only the menu bar is written
  EXPECT_NE(with.find("\x1b[H\x1b[2J"), std::string::npos);
  EXPECT_GT(without.size(), 2000u);  // without bce every blank is written
  // Blanks in the page's colour at the end of a row go by an erase with bce.
  Display loaded = d;
  for (int col = 0; col < 60; ++col) loaded.at(col, 7) = kPage | 'x';
  bce.paint(loaded);
  Display cleared = loaded;
  for (int col = 0; col < 60; ++col) cleared.at(col, 7) = kPage | ' ';
  EXPECT_EQ(bce.paint(cleared), "\x1b[8d\r\x1b[K\x1b[13;41H");
}

TEST(Painter, HelpAndBackAndALoadShowExactly) {
  for (const char* term : {"tmux-256color", "xterm-256color", "screen", "vt100", "linux"}) {
    SCOPED_TRACE(term);
    Fixture f(term);
    Display d = start_screen();
    f.paint(d);
    Display help;
    help.cells.fill(kTyped | ' ');
    help.cursor_col = help.cursor_row = 1;
    const char* lines[] = {"Selecting components:", "", "Click the letter of a symbol..."};
    for (int r = 0; r < 3; ++r) {
      help.cursor_row = 3 + r, help.cursor_col = 3;
      type(help, lines[r]);
    }
    f.paint(help);
    f.paint(d);
    Display loaded = d;
    for (int row = 1; row < kRows; ++row)
      for (int col = 0; col < 75; ++col)
        loaded.at(col, row) = static_cast<uint16_t>(kPage | (33 + (row * 7 + col) % 94));
    loaded.at(0, 1) = kPage | 0x1b;  // a loaded ESC shows as its glyph
    loaded.at(1, 1) = kPage | 0xC4;  // a box line
    loaded.at(2, 1) = kPage | 0xFF;  // a blank that is no space
    f.paint(loaded);
    f.paint(d);
  }
}

TEST(Painter, WithoutColoursTheMenuBarIsReversedAndBrightIsBold) {
  Fixture f("vt100");
  Display d = start_screen();
  d.at(5, 3) = kPage | 'x';  // yellow, the bright half: bold
  f.paint(d);
  EXPECT_TRUE(f.terminal.at(5, 0).style.reverse);
  EXPECT_FALSE(f.terminal.at(3, 0).style.bold);  // the menu bar's black is not bright
  EXPECT_EQ(f.terminal.at(5, 3).glyph, U'x');
  EXPECT_TRUE(f.terminal.at(5, 3).style.bold);
  EXPECT_FALSE(f.terminal.at(5, 3).style.reverse);
  type(d, "a");
  f.paint(d);
  EXPECT_TRUE(f.terminal.at(40, 12).style.bold);
  EXPECT_FALSE(f.terminal.at(40, 12).style.reverse);
}

TEST(Painter, EightColoursShowTheBrightHalfInBold) {
  Fixture f("screen");
  Display d = start_screen();
  f.paint(d);
  EXPECT_EQ(f.terminal.at(40, 12).style, (CellStyle{3, 4, true, false, false}));
  EXPECT_EQ(f.terminal.at(3, 0).style, (CellStyle{0, 3, false, false, false}));
}

TEST(Painter, WithoutUtf8EveryGlyphIsAnAsciiStandIn) {
  Fixture f("tmux-256color", /*utf8=*/false);
  Display d = start_screen();
  for (int code = 0; code < 256; ++code)
    d.at(code % 80, 2 + code / 80) = static_cast<uint16_t>(kPage | code);
  std::string bytes = f.paint(d);
  for (char ch : bytes) EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
  EXPECT_EQ(f.terminal.at(4, 0).glyph, U'>');
}

TEST(Painter, TheBottomRightCellNeverScrolls) {
  Capabilities pending = caps_of("tmux-256color");  // am and xenl: the wrap waits
  Capabilities wraps = pending;
  wraps.xenl = false;  // am alone: writing the last cell would scroll
  Capabilities no_insert = wraps;
  no_insert.ich = no_insert.ich1 = no_insert.smir = no_insert.rmir = "";
  Capabilities no_margin = pending;
  no_margin.am = no_margin.xenl = false;
  for (const Capabilities* caps : {&pending, &wraps, &no_insert, &no_margin}) {
    SCOPED_TRACE(caps == &pending     ? "xenl"
                 : caps == &wraps     ? "am, insert"
                 : caps == &no_insert ? "am, no insert"
                                      : "no am");
    Fixture f(*caps);
    Display d = start_screen();
    if (caps == &no_insert)
      f.terminal.feed(traxelon::paint(f.caps, f.shown, d));
    else
      f.paint(d);
    d.at(78, 24) = kTyped | 'y';
    d.at(79, 24) = kTyped | 'z';
    d.cursor_col = 1, d.cursor_row = 25;
    if (caps == &no_insert) {
      // No way to put it there without a scroll: the cell is left as it was.
      std::string bytes = traxelon::paint(f.caps, f.shown, d);
      f.terminal.feed(bytes);
      EXPECT_FALSE(f.terminal.scrolled());
      EXPECT_EQ(f.terminal.at(78, 24).glyph, U'y');
      continue;
    }
    f.paint(d);
    EXPECT_EQ(f.paint(d), "");  // and once there, nothing is sent again
    // And on a larger terminal the corner of the page is an ordinary cell.
  }
  Fixture larger("tmux-256color", true, 30, 100);
  Display d = start_screen();
  larger.paint(d);
  d.at(79, 24) = kTyped | 'z';
  larger.paint(d);
  EXPECT_EQ(larger.terminal.at(90, 10).style.bg, -1);  // beyond the page: default colours
}

// A drawing over several rows, a label just typed (bright white until the next repaint), and
// something in the spare column 80 that a shift to the left brings into view.
Display drawing() {
  Display d = start_screen();
  const char* rows[] = {"R1  +-/\\/\\/\\-+", "    |       |", "  --+-||----+--", "    C1"};
  for (int r = 0; r < 4; ++r)
    for (int col = 0; rows[r][col] != '\0'; ++col)
      d.at(20 + col, 6 + r) = static_cast<uint16_t>(kPage | static_cast<uint8_t>(rows[r][col]));
  for (int col = 0; col < 80; col += 9) d.at(col, 1) = kPage | '*';   // the first row
  for (int col = 0; col < 80; col += 7) d.at(col, 24) = kPage | '#';  // and the last
  d.at(79, 12) = kPage | '>';
  d.cursor_col = 30, d.cursor_row = 16;
  type(d, "in");
  return d;
}

// The screen after a page shift: the page moved by one cell, in the picture's colours again,
// under the menu bar; `brought` what comes in at the edge it moved from.
Display shifted(Display d, char key, uint16_t brought = kPage | ' ') {
  Display before = d;
  auto at = [&](int col, int row) -> uint16_t {
    if (col < 0 || col > 79 || row < 1 || row > 24) return brought;
    return static_cast<uint16_t>(kPage | (before.at(col, row) & 0xFF));
  };
  for (int row = 1; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col)
      d.at(col, row) = key == 'L'   ? at(col + 1, row)
                       : key == 'R' ? at(col - 1, row)
                       : key == 'U' ? at(col, row + 1)
                                    : at(col, row - 1);
  return d;
}

Capabilities without_shifts(Capabilities c) {
  c.ich = c.ich1 = c.dch = c.dch1 = c.il = c.il1 = c.dl = c.dl1 = c.csr = c.ind = c.ri = "";
  return c;
}

TEST(Painter, PageShiftsShowExactlyWithAndWithoutInsertionDeletionAndScrolling) {
  struct Case {
    const char* term;
    int rows = kRows, columns = kColumns;
    bool pen_fills = false;  // erases in the pen's background though its entry says nothing
  } cases[] = {
      {"tmux-256color"},
      {"tmux-256color", kRows, kColumns, true},
      {"xterm-256color"},  // back-colour-erase: the cells brought in take the pen's background
      {"screen"},
      {"linux"},
      {"vt100"},  // a scroll region, no insertion or deletion
      {"tmux-256color", 30, 100},
      {"xterm-256color", 30, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + std::to_string(c.columns) + "x" +
                 std::to_string(c.rows) + (c.pen_fills ? ", erasing in the pen's colours" : ""));
    Fixture with(caps_of(c.term), true, c.rows, c.columns, c.pen_fills);
    Fixture without(without_shifts(caps_of(c.term)), true, c.rows, c.columns, c.pen_fills);
    Display d = drawing();
    with.paint(d);
    without.paint(d);
    // Each shift as the editor shows it, and a typed label between, painted on both terminals:
    // each shows the display cell for cell (Fixture::paint checks it, the background of every
    // blank included), the terminal's rows beyond the page stay blank in the default colours.
    for (char key : {'R', 'R', 'L', 'D', 'U', 'U', 'L'}) {
      SCOPED_TRACE(std::string("Ctrl+") + key);
      d = shifted(d, key, key == 'L' ? (kPage | 'x') : (kPage | ' '));
      const std::string used = with.paint(d), plain = without.paint(d);
      // Cells move along a row only where the row ends with the page.
      const bool along = key == 'L' || key == 'R';
      if (!along || (c.columns == kColumns && !with.caps.ich.empty())) {
        EXPECT_LT(used.size(), plain.size());
      } else {
        EXPECT_EQ(used, plain);
      }
      for (Fixture* f : {&with, &without})
        for (int row = 0; row < c.rows; ++row)
          for (int col = row < kRows ? kColumns : 0; col < c.columns; ++col)
            ASSERT_EQ(f->terminal.at(col, row).style.bg, -1) << col << "," << row;
      type(d, "k");
      with.paint(d);
      without.paint(d);
    }
  }
}

TEST(Painter, PageShiftsUseTheTerminalsOwnInsertionDeletionAndScrolling) {
  Fixture tmux("tmux-256color");  // ich, dch, il1, dl1
  Display d = drawing();
  tmux.paint(d);
  std::string right = tmux.paint(d = shifted(d, 'R'));
  EXPECT_NE(right.find("\x1b[1@"), std::string::npos) << right;
  std::string left = tmux.paint(d = shifted(d, 'L'));
  EXPECT_NE(left.find("\x1b[P"), std::string::npos) << left;
  // The page's rows from the first on move up or down: one row deleted or inserted.
  const std::string up = tmux.paint(d = shifted(d, 'U'));
  EXPECT_EQ(up.rfind("\x1b[2d\r\x1b[M", 0), 0u) << up;
  const std::string down = tmux.paint(d = shifted(d, 'D'));
  EXPECT_NE(down.find("\x1b[L"), std::string::npos) << down;
  // Within a scroll region, set back to the whole screen, where the terminal is taller.
  Fixture taller("tmux-256color", true, 30, kColumns);
  d = drawing();
  taller.paint(d);
  const std::string region = taller.paint(d = shifted(d, 'U'));
  EXPECT_EQ(region.rfind("\x1b[2;25r\x1b[25;1H\n\x1b[1;30r", 0), 0u) << region;
}

TEST(Painter, AnUnknownPenStartsWithAResetAndKnownCellsAreNotSentAgain) {
  Fixture f("tmux-256color");
  Display d = start_screen();
  std::string first = f.paint(d);
  EXPECT_EQ(first.rfind("\x1b[m\x1b[H\x1b[J", 0), 0u) << first.substr(0, 12);
  f.shown.pen_known = false;  // as after a stop
  type(d, "a");
  EXPECT_EQ(f.paint(d), "\x1b[0;97;44ma");
  f.shown.forget();  // as after a resize: everything again
  EXPECT_GT(f.paint(d).size(), 2000u);
}

TEST(Painter, PenChangesAreOneSequence) {
  Capabilities c = caps_of("tmux-256color");
  CellStyle page{11, 4}, typed{15, 4}, menu{0, 3}, blink{11, 4, false, false, true};
  EXPECT_EQ(pen_change(c, &page, page), "");
  EXPECT_EQ(pen_change(c, &page, typed), "\x1b[97m");
  EXPECT_EQ(pen_change(c, &page, menu), "\x1b[30;43m");
  EXPECT_EQ(pen_change(c, &page, blink), "\x1b[5m");
  EXPECT_EQ(pen_change(c, &blink, page), "\x1b[0;93;44m");  // blink off: a reset
  EXPECT_EQ(pen_change(c, nullptr, CellStyle{}), "\x1b[m");
  Capabilities x = caps_of("xterm-256color");  // its sgr0 also selects a character set
  EXPECT_EQ(pen_change(x, nullptr, page), "\x1b[0;93;44m");
}

}  // namespace
}  // namespace traxelon
