#include "display/painter.h"

#include <algorithm>
#include <optional>

#include "display/utf8.h"

namespace traxelon {

namespace {

using Row = std::array<Look, kColumns>;

// Where the cursor stands and what the pen is, as the bytes written so far leave them.
struct At {
  int row = -1, col = -1;
  bool pen_known = false;
  CellStyle pen;
};

At at_of(const Shown& s) {
  return At{s.row, s.col, s.pen_known, s.pen};
}

// Keeps in `s` where the cursor and the pen are left.
void keep(Shown& s, const At& at) {
  s.row = at.row;
  s.col = at.col;
  s.pen_known = at.pen_known;
  s.pen = at.pen;
}

struct Context {
  const Capabilities& caps;
  int rows, columns;
  bool utf8;
  // Writing the bottom-right cell would scroll the screen: it is put in place by inserting.
  bool insert_bottom_right;
};

// A look that no cell can have: every cell differs from it.
constexpr Look kUnknown{0xFFFFFFFF, {}};

bool blank(char32_t glyph) {
  return glyph == U' ' || glyph == 0xA0 || glyph == 0;
}

void append_glyph(std::string& out, char32_t ch, bool utf8) {
  if (utf8)
    append_utf8(out, ch);
  else
    out += static_cast<char>(ch);
}

// The parameters of a sequence of the form ESC [ parameters m, or false.
bool sgr_parameters(std::string_view s, std::string_view& params) {
  if (s.size() < 3 || s[0] != '\x1b' || s[1] != '[' || s.back() != 'm') return false;
  params = s.substr(2, s.size() - 3);
  for (char ch : params)
    if ((ch < '0' || ch > '9') && ch != ';') return false;
  return true;
}

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The shortest way from `at` to (row, col) that the capabilities offer: an absolute move, or a
// move along the column (one row down or up, or to a row) followed by one along the row (to
// column 0, back or forward a few cells, forward n, or to a column).
std::string move_bytes(const Context& x, const At& at, int row, int col) {
  if (at.row == row && at.col == col) return {};
  const Capabilities& c = x.caps;
  std::string best = c.at(row, col);
  auto consider = [&best](std::string s) {
    if (!s.empty() && s.size() < best.size()) best = std::move(s);
  };
  if (row == 0 && col == 0) consider(c.home);
  if (at.row < 0) return best;
  if (at.col < 0 && row != at.row) {
    // Waiting to wrap: a carriage return first, which ends the wait on every terminal.
    if (row == at.row + 1 && col == 0 && !c.cr.empty() && !c.cud1.empty()) consider(c.cr + c.cud1);
    return best;
  }
  std::string vertical;
  if (row == at.row + 1 && !c.cud1.empty())
    vertical = c.cud1;
  else if (row == at.row - 1 && !c.cuu1.empty())
    vertical = c.cuu1;
  else if (row != at.row)
    vertical = c.row(row);
  if (row != at.row && vertical.empty()) return best;
  // Along the row; a column not known (waiting to wrap) allows only the absolute ways.
  std::string along = c.column(col);
  auto shorter = [&along](std::string s) {
    if (!s.empty() && (along.empty() || s.size() < along.size())) along = std::move(s);
  };
  if (col == 0) shorter(c.cr);
  if (at.col >= 0 && col > at.col) {
    shorter(c.right(col - at.col));
    if (!c.cuf1.empty() && col - at.col <= 4) shorter(repeated(c.cuf1, col - at.col));
  }
  if (at.col >= 0 && col < at.col && !c.cub1.empty() && at.col - col <= 4)
    shorter(repeated(c.cub1, at.col - col));
  if (at.col == col)
    consider(vertical);
  else if (!along.empty())
    consider(vertical + along);
  return best;
}

void move_to(const Context& x, At& at, int row, int col, std::string& out) {
  out += move_bytes(x, at, row, col);
  at.row = row;
  at.col = col;
}

void set_pen(const Context& x, At& at, const CellStyle& pen, std::string& out) {
  out += pen_change(x.caps, at.pen_known ? &at.pen : nullptr, pen);
  at.pen = pen;
  at.pen_known = true;
}

// The cursor after a glyph: one column on, and at the right edge as the terminal wraps.
void advance(const Context& x, At& at) {
  if (at.col < 0) return;
  if (++at.col < x.columns) return;
  if (x.caps.am && !x.caps.xenl) {
    ++at.row;
    at.col = 0;
  } else {
    at.col = -1;  // the wrap waits, or the cursor sticks: only an absolute move is sure
  }
}

// Writes `want` at the cursor, which stands at column `col`. A blank keeps the pen when it
// shows the same with it.
void put(const Context& x, At& at, Row& row, int col, const Look& want, std::string& out) {
  CellStyle pen = want.style;
  if (want.glyph == U' ' && at.pen_known && looks_same(Look{U' ', at.pen}, want)) pen = at.pen;
  set_pen(x, at, pen, out);
  append_glyph(out, want.glyph, x.utf8);
  row[col] = Look{want.glyph, pen};
  advance(x, at);
}

// The blank that an erase leaves with the pen `at` holds, and that an insertion, a deletion or
// a scroll brings in: in the pen's background with back-colour-erase, else in the default
// colours; not known (kUnknown) with a pen not known or reversed.
Look erased_look(const Context& x, const At& at) {
  if (!at.pen_known || at.pen.reverse) return kUnknown;
  Look erased{U' ', CellStyle{}};
  erased.style.bg = x.caps.bce ? at.pen.bg : -1;
  return erased;
}

// Makes the pen one with which an erase leaves the blank `fill`: kept where it does already,
// else set to `fill`'s colours. Returns the blank the erase leaves.
Look pen_for_erase(const Context& x, At& at, const Look& fill, std::string& out) {
  bool keep = at.pen_known && !at.pen.reverse && (!x.caps.bce || at.pen.bg == fill.style.bg);
  if (!keep) set_pen(x, at, fill.style, out);
  return erased_look(x, at);
}

struct Option {
  std::string bytes;
  At at;
  Row row;
};

// Erasing the row from `col` to its end, when every wanted cell there is the same blank and an
// erase leaves that blank: with back-colour-erase in the pen's background, else in the default
// colours.
std::optional<Option> erase_rest(const Context& x, const At& at, const Row& row, const Row& want,
                                 int r, int col) {
  const Look& fill = want[kColumns - 1];
  if (fill.glyph != U' ' || fill.style.reverse) return std::nullopt;
  for (int k = col; k < kColumns; ++k)
    if (!looks_same(want[k], fill)) return std::nullopt;
  bool plain = fill.style.bg < 0;
  if (!plain && !x.caps.bce) return std::nullopt;
  // el reaches the terminal's right edge: beyond the page only blanks in the default colours.
  std::string erase = x.columns == kColumns || plain ? x.caps.el : std::string();
  std::string counted = x.caps.erase(kColumns - col);
  if (erase.empty() || (!counted.empty() && counted.size() < erase.size())) erase = counted;
  if (erase.empty()) return std::nullopt;
  Option o{{}, at, row};
  move_to(x, o.at, r, col, o.bytes);
  const Look erased = pen_for_erase(x, o.at, fill, o.bytes);
  o.bytes += erase;
  for (int k = col; k < kColumns; ++k) o.row[k] = erased;
  return o;
}

// Puts the bottom-right cell in place without the scroll that writing it would cause: the
// glyph goes into the cell before it, and the cell before it is inserted in front.
void insert_bottom_right(const Context& x, At& at, Row& row, const Row& want, int r,
                         std::string& out) {
  const Capabilities& c = x.caps;
  std::string insert = !c.ich1.empty() ? c.ich1 : c.insert(1);
  bool insert_mode = insert.empty() && !c.smir.empty() && !c.rmir.empty();
  if (insert.empty() && !insert_mode) return;  // the cell stays as it is: a scroll is worse
  const int last = kColumns - 1;
  move_to(x, at, r, last - 1, out);
  put(x, at, row, last - 1, want[last], out);  // the glyph of the last cell, one cell early
  Look moved = row[last - 1];
  move_to(x, at, r, last - 1, out);
  out += insert_mode ? c.smir : insert;
  put(x, at, row, last - 1, want[last - 1], out);
  if (insert_mode) out += c.rmir;
  row[last] = moved;
  at.row = r;
  at.col = last;
}

// Writes the cells of row `r` from `from` on that do not look as wanted.
void write_row(const Context& x, At& at, Row& row, const Row& want, int r, int from, bool may_erase,
               std::string& out) {
  const bool corner = r == kRows - 1 && x.insert_bottom_right;
  const int end = corner ? kColumns - 1 : kColumns;
  auto differs = [&](int col) { return !looks_same(row[col], want[col]); };
  for (int col = from; col < end;) {
    if (!differs(col)) {
      ++col;
      continue;
    }
    if (may_erase) {
      if (std::optional<Option> erased = erase_rest(x, at, row, want, r, col)) {
        Option written{{}, at, row};
        write_row(x, written.at, written.row, want, r, col, false, written.bytes);
        Option& best = erased->bytes.size() <= written.bytes.size() ? *erased : written;
        out += best.bytes;
        at = best.at;
        row = best.row;
        return;
      }
    }
    // Over a gap of cells that already look right, writing them again may be cheaper than
    // moving past them.
    std::string move = move_bytes(x, at, r, col);
    bool bridged = false;
    if (!move.empty() && at.row == r && at.col >= 0 && at.col < col) {
      Option gap{{}, at, row};
      for (int k = at.col; k < col && gap.bytes.size() < move.size(); ++k)
        put(x, gap.at, gap.row, k, want[k], gap.bytes);
      if (gap.at.row == r && gap.at.col == col && gap.bytes.size() < move.size()) {
        out += gap.bytes;
        at = gap.at;
        row = gap.row;
        bridged = true;
      }
    }
    if (!bridged) {
      out += move;
      at.row = r;
      at.col = col;
    }
    while (col < end && differs(col)) {
      put(x, at, row, col, want[col], out);
      ++col;
    }
  }
  if (corner && differs(kColumns - 1)) insert_bottom_right(x, at, row, want, r, out);
}

// Inserts a blank cell at (r, col), the cells from there on moving right and the last one of
// the row dropped, or deletes the cell there, the rest moving left and a blank coming in at the
// end. The blank is what an erase leaves. False where the terminal cannot, or where the row
// goes on beyond the page, whose cells would move too.
bool shift_cells(const Context& x, At& at, Row& row, int r, int col, bool insert,
                 std::string& out) {
  if (x.columns != kColumns) return false;
  const Capabilities& c = x.caps;
  std::string bytes =
      insert ? (!c.ich1.empty() ? c.ich1 : c.insert(1)) : (!c.dch1.empty() ? c.dch1 : c.remove(1));
  if (bytes.empty()) return false;
  move_to(x, at, r, col, out);
  out += bytes;
  const Look brought = erased_look(x, at);
  if (insert) {
    std::shift_right(row.begin() + col, row.end(), 1);
    row[col] = brought;
  } else {
    std::shift_left(row.begin() + col, row.end(), 1);
    row[kColumns - 1] = brought;
  }
  return true;
}

// Below this many bytes a row's changes are written as they are, without trying a shift first.
constexpr size_t kWorthShifting = 8;

// Writes the cells of row `r` that do not look as wanted, after inserting or deleting a cell
// where the row first differs when that costs fewer bytes: a row that moved by a column (the
// page shifted left or right) then needs only the cells that differ after the move.
void bring_row(const Context& x, At& at, Row& row, const Row& want, int r, std::string& out) {
  Option best{{}, at, row};
  write_row(x, best.at, best.row, want, r, 0, true, best.bytes);
  int first = 0;
  while (first < kColumns && looks_same(row[first], want[first])) ++first;
  if (best.bytes.size() > kWorthShifting && first < kColumns - 1) {
    for (bool insert : {true, false}) {
      // Only where a glyph moved: the one there to the right, or the one to its right in.
      const Look& moved = row[insert ? first : first + 1];
      if (moved.glyph == U' ' || !looks_same(want[insert ? first + 1 : first], moved)) continue;
      Option shifted{{}, at, row};
      if (!shift_cells(x, shifted.at, shifted.row, r, first, insert, shifted.bytes)) continue;
      write_row(x, shifted.at, shifted.row, want, r, first, true, shifted.bytes);
      if (shifted.bytes.size() < best.bytes.size()) best = std::move(shifted);
    }
  }
  out += best.bytes;
  at = best.at;
  row = best.row;
}

// Scrolls rows `top` to the last of the page by one row: up (each takes the one below it, the
// last one a blank as an erase leaves it) or down (the first one a blank). With the rows
// inserted or deleted at `top` where the page reaches the bottom of the terminal, else within a
// scroll region, set back to the whole screen after. False where the terminal can do neither.
bool scroll_rows(const Context& x, At& at, std::array<Row, kRows>& cells, int top, bool up,
                 std::string& out) {
  const Capabilities& c = x.caps;
  const int bottom = kRows - 1;
  // The terminal scrolls its rows over their whole width: beyond a narrower page, only blanks
  // in the default colours may come in.
  At after = at;
  std::string bytes;
  if (x.columns != kColumns && !(erased_look(x, after) == Look{}))
    set_pen(x, after, CellStyle{}, bytes);
  std::string by_rows;
  if (x.rows == kRows) {
    std::string op = up ? (!c.dl1.empty() ? c.dl1 : c.delete_rows(1))
                        : (!c.il1.empty() ? c.il1 : c.insert_rows(1));
    if (!op.empty()) by_rows = move_bytes(x, after, top, 0) + op;
  }
  std::string by_region;
  const std::string& op = up ? c.ind : c.ri;
  if (!c.csr.empty() && !op.empty()) {
    const At unknown{-1, -1, after.pen_known, after.pen};  // the cursor after csr is not known
    by_region = c.region(top, bottom) + move_bytes(x, unknown, up ? bottom : top, 0) + op +
                c.region(0, x.rows - 1);
  }
  if (by_rows.empty() && by_region.empty()) return false;
  if (!by_rows.empty() && (by_region.empty() || by_rows.size() <= by_region.size())) {
    bytes += by_rows;
    after.row = top;
    after.col = 0;
  } else {
    bytes += by_region;
    after.row = after.col = -1;
  }
  out += bytes;
  at = after;
  const Look brought = erased_look(x, at);
  if (up) {
    std::move(cells.begin() + top + 1, cells.end(), cells.begin() + top);
    cells[bottom].fill(brought);
  } else {
    std::move_backward(cells.begin() + top, cells.end() - 1, cells.end());
    cells[top].fill(brought);
  }
  return true;
}

// The blank a clear is to leave: the one most of the wanted screen has where the terminal
// clears in the pen's background and the page covers it, else the default one.
Look clear_fill(const Context& x, const std::array<Row, kRows>& want) {
  // Beyond a page smaller than the terminal, a clear with a colour would colour the rest too.
  bool page_is_screen = x.rows == kRows && x.columns == kColumns;
  Look best{U' ', CellStyle{}};
  if (x.caps.bce && page_is_screen) {
    int counts[18] = {};
    for (const Row& row : want)
      for (const Look& look : row)
        if (look.glyph == U' ' && !look.style.reverse) ++counts[look.style.bg + 1];
    int most = 0;
    for (int bg = 0; bg < 18; ++bg)
      if (counts[bg] > counts[most]) most = bg;
    best.style.bg = most - 1;
  }
  return best;
}

// Clears the screen so that every cell shows `fill`, then writes what differs from it.
std::string paint_from_clear(const Context& x, Shown& s, const std::array<Row, kRows>& want,
                             const Look& fill) {
  std::string out;
  At at = at_of(s);
  if (x.caps.clear.empty()) {
    for (Row& row : s.cells) row.fill(kUnknown);
  } else {
    const Look erased = pen_for_erase(x, at, fill, out);
    out += x.caps.clear;
    at.row = at.col = 0;
    for (Row& row : s.cells) row.fill(erased);
  }
  for (int r = 0; r < kRows; ++r) write_row(x, at, s.cells[r], want[r], r, 0, true, out);
  keep(s, at);
  return out;
}

// Writes what differs in the rows marked `todo`.
std::string paint_changes(const Context& x, Shown& s, const std::array<Row, kRows>& want,
                          const std::array<bool, kRows>& todo) {
  std::string out;
  At at = at_of(s);
  for (int r = 0; r < kRows; ++r)
    if (todo[r]) bring_row(x, at, s.cells[r], want[r], r, out);
  keep(s, at);
  return out;
}

// Scrolls the rows from `top` on, up or down, then writes what differs in them and in the
// rows marked `todo` above; empty where the terminal cannot scroll them.
std::string paint_scrolled(const Context& x, Shown& s, const std::array<Row, kRows>& want,
                           std::array<bool, kRows> todo, int top, bool up) {
  std::string out;
  At at = at_of(s);
  if (!scroll_rows(x, at, s.cells, top, up, out)) return {};
  keep(s, at);
  std::fill(todo.begin() + top, todo.end(), true);
  return out + paint_changes(x, s, want, todo);
}

void looks_of_row(const Capabilities& caps, bool utf8, const Display& model, int r, Row& row) {
  for (int col = 0; col < kColumns; ++col) row[col] = look_of(model.at(col, r), caps, utf8);
}

// The first row wanted as the row below it shows (up), or as the row above it (down), where it
// shows something else itself: from there on the rows may have moved by a row, and a scroll
// may bring them. -1 where there is none.
int first_moved(const Shown& s, const std::array<Row, kRows>& want, bool up) {
  auto same = [](const Row& a, const Row& b) {
    return std::equal(a.begin(), a.end(), b.begin(), looks_same);
  };
  for (int r = up ? 0 : 1; r < (up ? kRows - 1 : kRows); ++r)
    if (same(want[r], s.cells[up ? r + 1 : r - 1]) && !same(want[r], s.cells[r]))
      return up ? r : r - 1;
  return -1;
}

// Above this many bytes of changes in more than this many rows, clearing first is tried too.
constexpr size_t kTryClearAbove = 160;
constexpr long kFewRows = 2;

}  // namespace

Look look_of(uint16_t cell, const Capabilities& caps, bool utf8) {
  uint8_t code = cell & 0xFF;
  Look look;
  look.glyph = utf8 ? kCp437Unicode[code] : static_cast<char32_t>(kCp437Ascii[code]);
  if (blank(look.glyph)) look.glyph = U' ';
  look.style = cell_style(static_cast<uint8_t>(cell >> 8), caps.colours);
  if (caps.bold.empty()) look.style.bold = false;
  if (caps.rev.empty()) look.style.reverse = false;
  if (caps.blink.empty()) look.style.blink = false;
  return look;
}

bool looks_same(const Look& a, const Look& b) {
  if (a == b) return true;
  if (a.glyph != U' ' || b.glyph != U' ') return false;
  if (a.style.reverse != b.style.reverse) return false;
  if (a.style.reverse) return a.style.fg == b.style.fg && a.style.blink == b.style.blink;
  return a.style.bg == b.style.bg;
}

std::string pen_change(const Capabilities& caps, const CellStyle* from, const CellStyle& to) {
  bool reset = from == nullptr || (from->bold && !to.bold) || (from->reverse && !to.reverse) ||
               (from->blink && !to.blink) || (from->fg >= 0 && to.fg < 0) ||
               (from->bg >= 0 && to.bg < 0);
  if (!reset && *from == to) return {};
  CellStyle base = reset ? CellStyle{} : *from;
  std::vector<std::string> parts;
  if (reset) parts.push_back(caps.sgr0_update);
  if (to.bold && !base.bold) parts.push_back(caps.bold);
  if (to.reverse && !base.reverse) parts.push_back(caps.rev);
  if (to.blink && !base.blink) parts.push_back(caps.blink);
  if (to.fg >= 0 && to.fg != base.fg) parts.push_back(caps.foreground(to.fg));
  if (to.bg >= 0 && to.bg != base.bg) parts.push_back(caps.background(to.bg));
  std::erase_if(parts, [](const std::string& p) { return p.empty(); });
  std::string joined;
  bool combinable = parts.size() > 1;
  for (const std::string& part : parts) {
    std::string_view params;
    if (!sgr_parameters(part, params)) {
      combinable = false;
      break;
    }
    if (!joined.empty()) joined += ';';
    joined += params.empty() ? std::string_view("0") : params;
  }
  if (combinable) return "\x1b[" + joined + "m";
  std::string out;
  for (const std::string& part : parts) out += part;
  return out;
}

std::string paint(const Capabilities& caps, Shown& shown, const Display& model) {
  const Context x{caps, shown.rows, shown.columns, shown.utf8,
                  caps.am && !caps.xenl && shown.rows == kRows && shown.columns == kColumns};
  // Only the rows whose display cells changed since the last paint can differ.
  std::array<Row, kRows> want;
  std::array<bool, kRows> todo{};
  for (int r = 0; r < kRows; ++r) {
    const uint16_t* cells = &model.cells[r * kColumns];
    todo[r] =
        !shown.cells_known || !std::equal(cells, cells + kColumns, &shown.painted[r * kColumns]);
    if (todo[r]) looks_of_row(caps, shown.utf8, model, r, want[r]);
  }
  std::string out;
  if (!shown.cells_known) {
    out = paint_from_clear(x, shown, want, clear_fill(x, want));
  } else if (std::count(todo.begin(), todo.end(), true) <= kFewRows) {
    out = paint_changes(x, shown, want, todo);  // neither a scroll nor a clear could cost less
  } else {
    // The cheapest of: the changes as they are, after a scroll by a row, after a clear.
    const Shown before = shown;
    out = paint_changes(x, shown, want, todo);
    auto consider = [&](Shown& s, std::string bytes) {
      if (bytes.empty() || bytes.size() >= out.size()) return;
      out = std::move(bytes);
      shown = s;
    };
    // A scroll and a clear touch the rows that did not change too.
    for (int r = 0; r < kRows; ++r)
      if (!todo[r]) looks_of_row(caps, shown.utf8, model, r, want[r]);
    for (bool up : {true, false}) {
      const int top = first_moved(before, want, up);
      if (top < 0) continue;
      Shown s = before;
      consider(s, paint_scrolled(x, s, want, todo, top, up));
    }
    if (out.size() > kTryClearAbove) {
      Shown s = before;
      consider(s, paint_from_clear(x, s, want, clear_fill(x, want)));
    }
  }
  At at = at_of(shown);
  move_to(x, at, model.cursor_row - 1, model.cursor_col - 1, out);
  keep(shown, at);
  shown.cells_known = true;
  shown.painted = model.cells;
  return out;
}

std::string paint_lines(const Capabilities& caps, Shown& shown,
                        const std::vector<std::string>& lines) {
  std::string out = pen_change(caps, shown.pen_known ? &shown.pen : nullptr, CellStyle{});
  out += caps.clear;
  int row = 0, col = 0;
  for (const std::string& line : lines) {
    if (row >= shown.rows) break;
    out += caps.at(row, 0);
    std::string_view text(line);
    text = text.substr(0, static_cast<size_t>(shown.columns > 0 ? shown.columns - 1 : 0));
    out += text;
    col = static_cast<int>(text.size());
    ++row;
  }
  shown.forget();
  shown.pen_known = true;
  shown.pen = CellStyle{};
  shown.row = row - 1;
  shown.col = col;
  return out;
}

}  // namespace traxelon
