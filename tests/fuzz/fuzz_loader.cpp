// Loads any bytes as the text file and as the data file, saves the result and loads it again.
// Checks the picture and the anchors against a direct reading of the bytes, that Load leaves row
// 0 and columns 75..80 alone, that Save and Load give the same page back, and that Save leaves
// the two files, with their mode, and the old pair as their backup, and nothing else open or
// beside them. The loaded pair's circuit is traced, written as a netlist and checked: the same
// bytes each time, nothing but printable ASCII lines, every finding at a cell of the drawing.
// The files live on a MemoryDisk, so that an input costs no system call.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "circuit/check.h"
#include "circuit/netlist.h"
#include "fuzz/fuzz.h"
#include "fuzz/memory_disk.h"
#include "harness.h"
#include "menu_bar.h"

namespace {

using traxelon::Page;
using traxelon::testing::kLoadZone;
using traxelon::testing::kSaveZone;
using traxelon::testing::MemoryDisk;
using traxelon::testing::Session;

bool printable_lines(const std::string& text) {
  if (!text.empty() && text.back() != '\n') return false;
  for (char c : text)
    if (c != '\n' && (c < 32 || c > 126)) return false;
  return true;
}

// The circuit of a loaded page, traced twice.
void trace_and_check(const Page& page) {
  namespace circuit = traxelon::circuit;
  const circuit::Circuit traced(page);
  const std::string netlist = circuit::netlist(traced);
  FUZZ_CHECK(netlist == circuit::netlist(circuit::Circuit(page)));
  FUZZ_CHECK(printable_lines(netlist));
  // Every line a comment, a default model or a device, whose name (as SPICE reads it, in any
  // case) begins with its kind's letter; a device the netlist leaves out has a comment.
  size_t devices = 0;
  for (size_t at = 0; at < netlist.size();) {
    const size_t end = netlist.find('\n', at);
    const std::string line = netlist.substr(at, end - at);
    at = end + 1;
    if (line.rfind("* ", 0) == 0 && line.ends_with(" is left out")) ++devices;
    if (line.rfind("* ", 0) == 0 || line.rfind(".model ", 0) == 0) continue;
    FUZZ_CHECK(std::string_view("RCLDQXrcldqx").find(line[0]) != std::string_view::npos);
    ++devices;
  }
  FUZZ_CHECK(devices == traced.devices().size());
  for (const auto& device : traced.devices())
    for (const auto& pin : device.pins) FUZZ_CHECK(!traced.net_of(pin).name.empty());

  std::string report;
  for (const circuit::Finding& f : circuit::check(traced)) {
    FUZZ_CHECK(f.row >= 1 && f.row <= 24 && f.col >= 0 && f.col < 80);
    report += circuit::format_finding(f, false);
  }
  FUZZ_CHECK(printable_lines(report));
  std::string again;
  for (const circuit::Finding& f : circuit::check(circuit::Circuit(page)))
    again += circuit::format_finding(f, false);
  FUZZ_CHECK(again == report);
}

size_t file_size(const MemoryDisk& disk, const char* name) {
  const auto bytes = disk.get(name);
  return bytes ? bytes->size() : 0;
}

mode_t file_mode(MemoryDisk& disk, const char* name) {
  struct stat st {};
  return disk.lstat(name, &st) == 0 ? st.st_mode : 0;
}

}  // namespace

FUZZ_TARGET(loader) {
  MemoryDisk disk;
  traxelon::UseDisk use(disk);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(disk.put("traxelon.txt", bytes) && disk.put("traxelon.dat", bytes));
  const mode_t mode = file_mode(disk, "traxelon.txt");

  Page fresh;
  traxelon::init_page(fresh);

  Session first;
  first.click(kLoadZone, 0).click(kSaveZone, 0).run();
  FUZZ_CHECK(first.status() == 1 && first.out().empty() && first.err().empty());
  const Page& page = first.page();

  // The characters a text-mode reader delivers: 13s dropped, nothing from a 26 on.
  std::string chars;
  for (size_t i = 0; i < size && data[i] != 26; ++i)
    if (data[i] != 13) chars += static_cast<char>(data[i]);
  int tens = 0;
  for (int row = 0; row < traxelon::kMapRows; ++row) {
    for (int col = 0; col < traxelon::kMapColumns; ++col) {
      const int16_t v = page.map[col][row];
      FUZZ_CHECK(v >= 0 && v <= 255);
      if (row == 0 || col >= 75) {
        FUZZ_CHECK(v == 32);
        continue;
      }
      const size_t at = static_cast<size_t>((row - 1) * 76 + col);
      FUZZ_CHECK(v == (at < chars.size() ? static_cast<uint8_t>(chars[at]) : 32));
      tens += v == 10;
    }
  }
  for (size_t pos = 0; pos < traxelon::kPositions; ++pos) {
    const size_t lo = 2 * pos, hi = lo + 1;
    const auto old = static_cast<uint16_t>(fresh.occupied[pos]);
    const auto got = static_cast<uint16_t>(page.occupied[pos]);
    if (hi < size && hi < 4000)
      FUZZ_CHECK(got == (data[lo] | data[hi] << 8));
    else if (lo < size && lo < 4000)
      FUZZ_CHECK(got == ((old & 0xFF00) | data[lo]));
    else
      FUZZ_CHECK(got == old);
  }
  FUZZ_CHECK(page.x == kSaveZone && page.y == 0);  // where the Save click put it
  trace_and_check(page);

  FUZZ_CHECK(file_size(disk, "traxelon.txt") == 1848u + static_cast<size_t>(tens));
  FUZZ_CHECK(file_size(disk, "traxelon.dat") == 4000u);
  FUZZ_CHECK(file_mode(disk, "traxelon.txt") == mode && file_mode(disk, "traxelon.dat") == mode);
  FUZZ_CHECK(disk.names() == (std::vector<std::string>{"traxelon.dat", "traxelon.dat~",
                                                       "traxelon.txt", "traxelon.txt~"}));
  FUZZ_CHECK(disk.get("traxelon.txt~") == bytes && disk.get("traxelon.dat~") == bytes);
  FUZZ_CHECK(disk.open_descriptors() == 0);
  Session second;
  second.click(kLoadZone, 0).run();
  for (int row = 1; row <= 24; ++row)
    for (int col = 0; col < 75; ++col)
      FUZZ_CHECK(second.page().map[col][row] == page.map[col][row]);
  FUZZ_CHECK(second.page().occupied == page.occupied);
  FUZZ_CHECK(disk.open_descriptors() == 0);
}
