// The pin table against the symbols it belongs to: every pin is a cell of its record at the end
// of a lead, a wire drawn up to it joins it, and each role sits where the symbol's picture puts
// it (the bar of a diode, the letters of a transistor, the signs of an operational amplifier).
#include "page/pins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "page/component.h"
#include "sheet_fixture.h"
#include "wiring/connectivity.h"

namespace traxelon {
namespace {

struct Cell {
  int dx, dy;
  char code;
};

std::vector<Cell> cells_of(int record) {
  std::vector<Cell> cells;
  const Record& r = component[record];
  for (int i = 1; i + 2 < r[0]; i += 3)
    if (r[i] != 0) cells.push_back({r[i + 1], r[i + 2], static_cast<char>(r[i])});
  return cells;
}

std::optional<Cell> cell_at(int record, int dx, int dy) {
  for (const Cell& c : cells_of(record))
    if (c.dx == dx && c.dy == dy) return c;
  return std::nullopt;
}

std::vector<PinRole> roles_of(int record) {
  std::vector<PinRole> roles;
  for (const Pin& pin : pins(record)) roles.push_back(pin.role);
  return roles;
}

const Pin& pin_with(int record, PinRole role) {
  for (const Pin& pin : pins(record))
    if (pin.role == role) return pin;
  ADD_FAILURE() << "record " << record << " has no pin of role " << int(role);
  static const Pin none;
  return none;
}

// The nearest cell of the record holding one of `letters`, by steps across plus down.
char nearest_letter(int record, const Pin& pin, const char* letters) {
  int best = INT_MAX;
  char found = 0;
  for (const Cell& c : cells_of(record)) {
    if (!std::strchr(letters, c.code)) continue;
    const int d = std::abs(c.dx - pin.dx) + std::abs(c.dy - pin.dy);
    if (d < best) best = d, found = c.code;
  }
  return found;
}

// The records that hold a symbol: the 16 of the menu bar and the 11 of its second set.
constexpr int kSymbols = 27;

TEST(Pins, EachIsACellOfItsRecordAtTheEndOfALead) {
  for (int record = 0; record < kSymbols; ++record) {
    ASSERT_FALSE(pins(record).empty()) << record;
    for (const Pin& pin : pins(record)) {
      SCOPED_TRACE(::testing::Message()
                   << "record " << record << " pin " << int(pin.dx) << "," << int(pin.dy));
      EXPECT_TRUE(cell_at(record, pin.dx, pin.dy).has_value());
      ASSERT_TRUE(pin.out_dx != 0 || pin.out_dy != 0);
      // Out of the symbol there is none of its cells, each way the pin faces.
      if (pin.out_dx != 0) {
        EXPECT_FALSE(cell_at(record, pin.dx + pin.out_dx, pin.dy));
      }
      if (pin.out_dy != 0) {
        EXPECT_FALSE(cell_at(record, pin.dx, pin.dy + pin.out_dy));
      }
      if (pin.role != PinRole::kBorder) {
        EXPECT_TRUE(pin.out_dx == 0 || pin.out_dy == 0);
      }
    }
  }
  for (int record = kSymbols; record < kRecords; ++record) EXPECT_TRUE(pins(record).empty());
  EXPECT_TRUE(pins(-1).empty());
  EXPECT_TRUE(pins(kRecords).empty());
}

TEST(Pins, AWireDrawnUpToAPinJoinsIt) {
  for (int record = 0; record < kSymbols; ++record) {
    for (const Pin& pin : pins(record)) {
      // The symbol in the middle of the sheet, one wire cell just outside the pin.
      Page page = testing::page_of({});
      testing::stamp(page, record, 30, 12);
      const int col = 30 + pin.dx, row = 12 + pin.dy;
      const bool across = pin.out_dx != 0;
      const int wc = col + (across ? pin.out_dx : 0), wr = row + (across ? 0 : pin.out_dy);
      page.map[wc][wr] = across ? '-' : '|';
      const wiring::Wiring w(page);
      EXPECT_NE(w.joins(col, row), 0)
          << "record " << record << " pin " << int(pin.dx) << "," << int(pin.dy);
    }
  }
}

TEST(Pins, TwoTerminalPartsHaveTheirFirstEndNearTheReferencePoint) {
  for (int record : {0, 1, 2, 3, 12, 13, 22}) {
    EXPECT_EQ(roles_of(record), (std::vector<PinRole>{PinRole::kEnd1, PinRole::kEnd2}));
    const Pin& first = pin_with(record, PinRole::kEnd1);
    const Pin& second = pin_with(record, PinRole::kEnd2);
    EXPECT_LT(std::abs(first.dx) + std::abs(first.dy), std::abs(second.dx) + std::abs(second.dy))
        << record;
  }
}

TEST(Pins, ADiodesCathodeIsWhereItsArrowPoints) {
  // |< points left to the bar, ^ up to it, >| right and v down.
  for (auto [record, arrow, step_x, step_y] :
       {std::tuple{4, '<', -1, 0}, std::tuple{5, '^', 0, -1}, std::tuple{20, '>', 1, 0},
        std::tuple{21, 'v', 0, 1}}) {
    EXPECT_EQ(roles_of(record), (std::vector<PinRole>{PinRole::kAnode, PinRole::kCathode}));
    std::optional<Cell> tip;
    for (const Cell& c : cells_of(record))
      if (c.code == arrow) tip = c;
    ASSERT_TRUE(tip);
    auto ahead = [&](const Pin& p) {
      return (p.dx - tip->dx) * step_x + (p.dy - tip->dy) * step_y;
    };
    EXPECT_GT(ahead(pin_with(record, PinRole::kCathode)), 0) << record;
    EXPECT_LT(ahead(pin_with(record, PinRole::kAnode)), 0) << record;
  }
}

TEST(Pins, ATransistorsLeadsEndAtTheirLetters) {
  for (int record : {6, 7, 8, 9}) {
    EXPECT_EQ(roles_of(record),
              (std::vector<PinRole>{PinRole::kCollector, PinRole::kBase, PinRole::kEmitter}));
    EXPECT_EQ(nearest_letter(record, pin_with(record, PinRole::kCollector), "BCE"), 'C') << record;
    EXPECT_EQ(nearest_letter(record, pin_with(record, PinRole::kEmitter), "BCE"), 'E') << record;
    // Two of the four draw their B; the base lead of the others is the one with no letter.
    const Pin& base = pin_with(record, PinRole::kBase);
    if (nearest_letter(record, base, "B") != 0) {
      EXPECT_EQ(nearest_letter(record, base, "BCE"), 'B') << record;
    } else {
      EXPECT_EQ(std::strchr("CE", cell_at(record, base.dx, base.dy)->code), nullptr) << record;
    }
  }
}

TEST(Pins, AnAmplifiersInputsAreBesideItsSignsAndItsOutputAtItsTip) {
  for (auto [record, tip] : {std::pair{14, '>'}, std::pair{15, '<'}}) {
    EXPECT_EQ(roles_of(record), (std::vector<PinRole>{PinRole::kInverting, PinRole::kNonInverting,
                                                      PinRole::kOutput}));
    std::optional<int> plus_row, tip_row;
    for (const Cell& c : cells_of(record)) {
      if (c.code == '+') plus_row = c.dy;
      if (c.code == tip) tip_row = c.dy;
    }
    ASSERT_TRUE(plus_row && tip_row);
    EXPECT_EQ(pin_with(record, PinRole::kNonInverting).dy, *plus_row);
    EXPECT_EQ(pin_with(record, PinRole::kOutput).dy, *tip_row);
    // On the inverting input's row, a - stands inside the bar of the triangle's back.
    const Pin& minus = pin_with(record, PinRole::kInverting);
    const int inward = -minus.out_dx;
    bool sign = false;
    for (int step = 1; step < 6; ++step) {
      const auto c = cell_at(record, minus.dx + inward * step, minus.dy);
      if (c && c->code == '|') {
        const auto after = cell_at(record, minus.dx + inward * (step + 1), minus.dy);
        sign = after && after->code == '-';
        break;
      }
    }
    EXPECT_TRUE(sign) << record;
  }
}

TEST(Pins, EveryCellOfABoxsOutlineIsAPinFacingOut) {
  for (int record : {10, 11}) {
    EXPECT_TRUE(is_box(record));
    EXPECT_EQ(pins(record).size(), cells_of(record).size()) << record;
    for (const Pin& pin : pins(record)) EXPECT_EQ(pin.role, PinRole::kBorder);
  }
  for (int record = 0; record < kSymbols; ++record) {
    if (record != 10 && record != 11) {
      EXPECT_FALSE(is_box(record)) << record;
    }
  }
}

TEST(Pins, GroundHasOneLeadUpToItsReferencePoint) {
  EXPECT_EQ(roles_of(16), std::vector<PinRole>{PinRole::kGround});
  const Pin& pin = pin_with(16, PinRole::kGround);
  EXPECT_EQ(std::make_tuple(pin.dx, pin.dy, pin.out_dx, pin.out_dy), std::make_tuple(0, 1, 0, -1));
}

TEST(Pins, AVoltageSourcesPlusEndIsNearestItsPlusSign) {
  for (int record : {17, 19}) {
    EXPECT_EQ(roles_of(record), (std::vector<PinRole>{PinRole::kPositive, PinRole::kNegative}));
    // The signs: a + or - that is no lead end and no part of the circle's outline .-. '-'.
    auto is_sign = [&](const Cell& c) {
      for (const Pin& pin : pins(record))
        if (pin.dx == c.dx && pin.dy == c.dy) return false;
      for (int side : {-1, 1}) {
        const auto beside = cell_at(record, c.dx + side, c.dy);
        if (beside && (beside->code == '.' || beside->code == '\'')) return false;
      }
      return c.code == '+' || c.code == '-';
    };
    auto sign_nearest = [&](const Pin& pin) {
      int best = INT_MAX;
      char found = 0;
      for (const Cell& c : cells_of(record)) {
        const int d = std::abs(c.dx - pin.dx) + std::abs(c.dy - pin.dy);
        if (is_sign(c) && d < best) best = d, found = c.code;
      }
      return found;
    };
    EXPECT_EQ(sign_nearest(pin_with(record, PinRole::kPositive)), '+') << record;
    if (record == 17) {
      EXPECT_EQ(sign_nearest(pin_with(record, PinRole::kNegative)), '-');
    }
    EXPECT_LT(pin_with(record, PinRole::kPositive).dy, pin_with(record, PinRole::kNegative).dy);
  }
}

TEST(Pins, ACurrentSourcesArrowPointsToWhereTheCurrentLeaves) {
  EXPECT_EQ(roles_of(18), (std::vector<PinRole>{PinRole::kCurrentIn, PinRole::kCurrentOut}));
  std::optional<Cell> tip;
  for (const Cell& c : cells_of(18))
    if (c.code == '^') tip = c;
  ASSERT_TRUE(tip);
  EXPECT_LT(pin_with(18, PinRole::kCurrentOut).dy, tip->dy);
  EXPECT_GT(pin_with(18, PinRole::kCurrentIn).dy, tip->dy);
}

TEST(Pins, APotentiometersWiperPointsAtTheMiddleOfItsBody) {
  EXPECT_EQ(roles_of(23), (std::vector<PinRole>{PinRole::kEnd1, PinRole::kEnd2, PinRole::kWiper}));
  const Pin& wiper = pin_with(23, PinRole::kWiper);
  const Pin& left = pin_with(23, PinRole::kEnd1);
  const Pin& right = pin_with(23, PinRole::kEnd2);
  EXPECT_EQ(wiper.dx * 2, left.dx + right.dx);
  // From the wiper's end up: its lead, the arrow, then the zig-zag.
  std::string up;
  for (int dy = wiper.dy; dy >= 0; --dy) up += cell_at(23, wiper.dx, dy)->code;
  EXPECT_EQ(up, "+|^/");
}

TEST(Pins, AMosfetsLeadsEndAtTheirLetters) {
  for (int record : {24, 25}) {
    EXPECT_EQ(roles_of(record),
              (std::vector<PinRole>{PinRole::kDrain, PinRole::kGate, PinRole::kSource}));
    EXPECT_EQ(nearest_letter(record, pin_with(record, PinRole::kDrain), "DGS"), 'D') << record;
    EXPECT_EQ(nearest_letter(record, pin_with(record, PinRole::kGate), "DGS"), 'G') << record;
    EXPECT_EQ(nearest_letter(record, pin_with(record, PinRole::kSource), "DGS"), 'S') << record;
  }
  // The arrow beside the channel, on the source's side: pointing in for N, out for P.
  EXPECT_EQ(cell_at(24, 5, pin_with(24, PinRole::kSource).dy > 0 ? 1 : -1)->code, '<');
  EXPECT_EQ(cell_at(25, 5, pin_with(25, PinRole::kSource).dy > 0 ? 1 : -1)->code, '>');
}

TEST(Pins, ATransformersWindingsEachHaveAnUpperAndALowerEnd) {
  EXPECT_EQ(roles_of(26), (std::vector<PinRole>{PinRole::kPrimary1, PinRole::kPrimary2,
                                                PinRole::kSecondary1, PinRole::kSecondary2}));
  for (auto [upper, lower, winding] :
       {std::tuple{PinRole::kPrimary1, PinRole::kPrimary2, ')'},
        std::tuple{PinRole::kSecondary1, PinRole::kSecondary2, '('}}) {
    const Pin& a = pin_with(26, upper);
    const Pin& b = pin_with(26, lower);
    EXPECT_EQ(a.dx, b.dx);
    EXPECT_LT(a.dy, b.dy);
    for (int dy = a.dy + 1; dy < b.dy; ++dy) EXPECT_EQ(cell_at(26, a.dx, dy)->code, winding) << dy;
  }
}

}  // namespace
}  // namespace traxelon
