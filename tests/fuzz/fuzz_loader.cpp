// Loads any bytes as the text file and as the data file, saves the result and loads it again.
// Checks the picture and the anchors against a direct reading of the bytes, that Load leaves row
// 0 and columns 75..80 alone, and that Save and Load give the same page back.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "files/disk.h"
#include "fuzz/fuzz.h"
#include "harness.h"

namespace {

namespace fs = std::filesystem;
using traxelon::Page;
using traxelon::testing::Session;

#define CHECK(cond)                                                                 \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)

constexpr int kSave = 52, kLoad = 57;

// Works in a fresh directory while it lives, then goes back where it was and removes it.
class InScratch {
 public:
  InScratch() : home_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    std::string name = (fs::temp_directory_path() / "traxelon-fuzz-XXXXXX").string();
    CHECK(home_ >= 0 && mkdtemp(name.data()) != nullptr);
    dir_ = name;
    CHECK(chdir(dir_.c_str()) == 0);
  }
  ~InScratch() {
    CHECK(fchdir(home_) == 0);
    ::close(home_);
    fs::remove_all(dir_);
  }

 private:
  int home_;
  fs::path dir_;
};

// Flushing to disk proves nothing here and costs most of the time.
class NoFlushDisk : public traxelon::Disk {
 public:
  int fsync(int) override { return 0; }
};

void put_file(const char* name, const uint8_t* data, size_t size) {
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

size_t file_size(const char* name) {
  std::error_code error;
  const auto size = fs::file_size(name, error);
  return error ? 0 : static_cast<size_t>(size);
}

}  // namespace

FUZZ_TARGET(loader) {
  InScratch here;
  NoFlushDisk disk;
  traxelon::UseDisk use(disk);
  put_file("traxelon.txt", data, size);
  put_file("traxelon.dat", data, size);

  Page fresh;
  traxelon::init_page(fresh);

  Session first;
  first.click(kLoad, 0).click(kSave, 0).run();
  CHECK(first.status() == 1 && first.out().empty() && first.err().empty());
  const Page& page = first.page();

  // The characters a text-mode reader delivers: 13s dropped, nothing from a 26 on.
  std::string chars;
  for (size_t i = 0; i < size && data[i] != 26; ++i)
    if (data[i] != 13) chars += static_cast<char>(data[i]);
  int tens = 0;
  for (int row = 0; row < traxelon::kMapRows; ++row) {
    for (int col = 0; col < traxelon::kMapColumns; ++col) {
      const int16_t v = page.map[col][row];
      CHECK(v >= 0 && v <= 255);
      if (row == 0 || col >= 75) {
        CHECK(v == 32);
        continue;
      }
      const size_t at = static_cast<size_t>((row - 1) * 76 + col);
      CHECK(v == (at < chars.size() ? static_cast<uint8_t>(chars[at]) : 32));
      tens += v == 10;
    }
  }
  for (size_t pos = 0; pos < traxelon::kPositions; ++pos) {
    const size_t lo = 2 * pos, hi = lo + 1;
    const auto old = static_cast<uint16_t>(fresh.occupied[pos]);
    const auto got = static_cast<uint16_t>(page.occupied[pos]);
    if (hi < size && hi < 4000)
      CHECK(got == (data[lo] | data[hi] << 8));
    else if (lo < size && lo < 4000)
      CHECK(got == ((old & 0xFF00) | data[lo]));
    else
      CHECK(got == old);
  }
  CHECK(page.x == kSave && page.y == 0);  // where the Save click put it

  CHECK(file_size("traxelon.txt") == 1848u + static_cast<size_t>(tens));
  CHECK(file_size("traxelon.dat") == 4000u);
  Session second;
  second.click(kLoad, 0).run();
  for (int row = 1; row <= 24; ++row)
    for (int col = 0; col < 75; ++col) CHECK(second.page().map[col][row] == page.map[col][row]);
  CHECK(second.page().occupied == page.occupied);
}
