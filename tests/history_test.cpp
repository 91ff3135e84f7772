// The undo history on its own: how many steps it keeps, and the steps of page shifts, which keep
// the shift instead of the moved page.
#include "history/history.h"

#include <gtest/gtest.h>

#include "display/keys.h"
#include "history/step.h"
#include "page/shift.h"
#include "page_differences.h"
#include "splitmix.h"

namespace traxelon {
namespace {

using testing::differences;

TEST(History, KeepsTheLast1000StepsAndForgetsTheOlderOnes) {
  Page page;
  init_page(page);
  History history;
  history.reset(page);
  std::vector<Page> states{page};
  for (int i = 0; i < 1005; ++i) {
    history.begin(page);
    page.map[i % kMapColumns][i / kMapColumns] = static_cast<int16_t>('a' + i % 26);
    page.x = static_cast<int16_t>(i % 80);
    states.push_back(page);
  }
  history.begin(page);
  EXPECT_EQ(history.undo_steps(), 1000u);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(history.undo(page)) << i;
  EXPECT_FALSE(history.undo(page));
  EXPECT_EQ(differences(page, states[5]), "");  // the first five steps are forgotten
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(history.redo(page)) << i;
  EXPECT_FALSE(history.redo(page));
  EXPECT_EQ(differences(page, states.back()), "");
}

// Every cell, anchor and field holding some value, as a loaded file and long editing can leave.
Page random_page(testing::SplitMix64& rng) {
  auto any = [&] { return rng.pick(0, 255); };
  auto small = [&] { return rng.pick(0, 40); };
  Page page;
  init_page(page);
  for (auto& column : page.map)
    for (int16_t& cell : column) cell = static_cast<int16_t>(any() % 4 ? any() : 32);
  for (int16_t& entry : page.occupied)
    entry = static_cast<int16_t>(small() < 30 ? kNoAnchor : small() - 5);
  page.x = static_cast<int16_t>(small());
  page.y = static_cast<int16_t>(small() % 25);
  return page;
}

TEST(History, AShiftStepKeepsOnlyWhatTheShiftPushedOutAndBringsItBack) {
  testing::SplitMix64 rng(15);
  using namespace keys;
  for (int code : {kShiftLeft, kShiftRight, kShiftUp, kShiftDown}) {
    for (int round = 0; round < 20; ++round) {
      SCOPED_TRACE("code " + std::to_string(code) + ", round " + std::to_string(round));
      const Page before = random_page(rng);
      Page after = before;
      shift_page(after, code);
      // What the same step changed after the shift: a drag step seen after the key path.
      after.map[30][9] = '-';
      after.x = 31;
      after.y = 9;
      const Step step = make_step(before, after, code);
      // One line of the picture and of the anchors, and the three fields changed after it.
      const size_t line = code == kShiftLeft || code == kShiftRight ? kMapRows + 1 : 80 + 80;
      EXPECT_LE(step.changes.size(), line + 3);

      Page page = after;
      undo_step(page, step);
      EXPECT_EQ(differences(page, before), "");
      redo_step(page, step);
      EXPECT_EQ(differences(page, after), "");
    }
  }
}

}  // namespace
}  // namespace traxelon
