// Save and Load in a real terminal: a drawing saved by one run is byte for byte the file pair
// on disk, and a second run in the same directory loads it and can move its resistor again.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "files_util.h"
#include "menu_bar.h"
#include "tmux.h"

namespace traxelon {
namespace {

using testing::kLoadZone;
using testing::kResistor;
using testing::kSaveZone;
using testing::PaneScreen;
using testing::place_resistor;
using testing::read_bytes;
using testing::ScratchDir;
using testing::text_file;
using testing::Tmux;
using testing::TmuxOptions;

class FilesE2e : public ::testing::Test {
 protected:
  void SetUp() override { TMUX_REQUIRED(); }

  // A fresh run of the editor in the test's directory.
  std::unique_ptr<Tmux> start() { return std::make_unique<Tmux>(TmuxOptions{.cwd = dir_}); }

  ScratchDir scratch_;
  const std::string& dir_ = scratch_.path();
};

TEST_F(FilesE2e, SavedPairLoadsInANewRunAndItsResistorMovesAgain) {
  // Row 5 of the drawing: the resistor with its reference point at (10, 5), then a wire.
  const std::string row5 = std::string(11, ' ') + kResistor + "------" + std::string(50, ' ');
  {
    auto t = start();
    ASSERT_TRUE(t->ready());
    ASSERT_TRUE(place_resistor(*t, 10, 5));
    t->drag(24, 5, 30, 5);
    ASSERT_TRUE(t->wait_until([&] { return t->capture().text(0, 5, 80) == row5; }));
    t->click(kSaveZone, 0);
    EXPECT_EQ(t->wait_exit(), 1);
  }

  // The picture: rows 1..24, columns 0..74, each line ended by CR LF.
  std::string saved = read_bytes(dir_ + "/traxelon.txt");
  EXPECT_EQ(saved.size(), 1848u);
  EXPECT_EQ(saved, text_file({{5, row5}}));

  // The reference points: the resistor's record 0 at position 410, no other anchor below the
  // menu bar, and the menu bar's own anchor of the resistor kept.
  std::string data = read_bytes(dir_ + "/traxelon.dat");
  ASSERT_EQ(data.size(), 4000u);
  auto entry = [&](int position) {
    return static_cast<unsigned char>(data[2 * position]) |
           static_cast<unsigned char>(data[2 * position + 1]) << 8;
  };
  EXPECT_EQ(entry(410), 0);
  EXPECT_EQ(entry(3), 0);
  for (int position = 80; position < 2000; ++position) {
    if (position == 410) continue;
    ASSERT_EQ(entry(position), 255) << position;
  }

  // The new run opens the pair at once; Load reads it again.
  auto t = start();
  ASSERT_TRUE(t->ready());
  ASSERT_TRUE(t->wait_until([&] { return t->capture().text(0, 5, 80) == row5; }));
  t->click(kLoadZone, 0);
  ASSERT_TRUE(t->wait_until([&] { return t->cursor() == std::make_pair(kLoadZone, 0); }));
  PaneScreen loaded = t->capture();
  for (int row = 1; row <= 24; ++row) {
    if (row == 5) continue;
    EXPECT_EQ(loaded.text(0, row, 80), std::string(80, ' ')) << row;
  }
  EXPECT_EQ(loaded.at(11, 5).fg16(), 11);  // repainted in the picture's yellow on blue
  EXPECT_EQ(loaded.at(11, 5).bg, 4);

  // The loaded resistor is taken up by its reference point and put down at (30, 8).
  t->click(10, 5);
  ASSERT_TRUE(t->wait_until([&] {
    PaneScreen s = t->capture();
    return s.text(72, 0, 5) == "Place" && s.text(11, 5, 13) == std::string(13, ' ');
  }));
  EXPECT_EQ(t->capture().text(24, 5, 6), "------");  // the wire stays
  t->click(30, 8);
  ASSERT_TRUE(t->wait_until([&] {
    PaneScreen s = t->capture();
    return s.text(31, 8, 13) == kResistor && s.text(72, 0, 5) == "Pick ";
  }));
  PaneScreen moved = t->capture();
  EXPECT_EQ(moved.text(0, 8, 80), std::string(31, ' ') + kResistor + std::string(36, ' '));
  EXPECT_EQ(moved.text(0, 5, 80), std::string(24, ' ') + "------" + std::string(50, ' '));
}

// `traxelon DIR` beside a pair opens it: the first screen is the saved drawing, and Quit at once
// leaves the pair byte for byte.
TEST_F(FilesE2e, StartedOnADirectoryWithAPairItShowsTheSavedDrawing) {
  const std::string row5 = std::string(11, ' ') + kResistor;
  const std::string text = text_file({{5, row5}, {7, "   R1 4k7"}});
  std::string data;
  for (int position = 0; position < 2000; ++position) {
    const int entry = position == 410                                       ? 0
                      : position % 3 == 0 && position > 0 && position <= 48 ? position / 3 - 1
                                                                            : 255;
    data += static_cast<char>(entry);
    data += '\0';
  }
  ScratchDir elsewhere;
  const std::string pair = scratch_.path() + "/amp";
  std::filesystem::create_directory(pair);
  testing::write_bytes(pair + "/traxelon.txt", text);
  testing::write_bytes(pair + "/traxelon.dat", data);

  Tmux t(TmuxOptions{.command = {TRAXELON_BINARY, pair}, .cwd = elsewhere.path()});
  ASSERT_TRUE(t.ready());
  PaneScreen first = t.capture();
  EXPECT_EQ(first.text(0, 5, 24), row5);
  EXPECT_EQ(first.text(0, 7, 9), "   R1 4k7");
  EXPECT_EQ(first.at(11, 5).fg16(), 11);
  EXPECT_EQ(first.at(11, 5).bg, 4);
  EXPECT_EQ(t.cursor(), std::make_pair(40, 12));
  t.click(testing::kQuitZone, 0);
  EXPECT_EQ(t.wait_exit(), 1);
  EXPECT_EQ(read_bytes(pair + "/traxelon.txt"), text);
  EXPECT_EQ(read_bytes(pair + "/traxelon.dat"), data);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pair),
                          std::filesystem::directory_iterator()),
            2);
}

}  // namespace
}  // namespace traxelon
