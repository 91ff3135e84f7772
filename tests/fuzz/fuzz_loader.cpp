// Loads any bytes as the text file and as the data file, saves the result and loads it again.
// Checks the picture and the anchors against a direct reading of the bytes, that Load leaves row
// 0 and columns 75..80 alone, that Save and Load give the same page back, and that Save leaves
// the two files, with their mode, and the old pair as their backup, and nothing else open or
// beside them. The loaded pair's circuit is traced, written as a netlist and checked: the same
// bytes each time, nothing but printable ASCII lines, names and values of checked characters
// only, every device with a node for each pin (or left out with a comment), a device whose pins
// share one net reported shorted, every finding at a cell of the drawing, and its JSON parses.
// The files live on a MemoryDisk, so that an input costs no system call.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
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

// Printable ASCII lines, but for the micro and ohm signs in UTF-8, which messages may quote.
bool printable_message_lines(std::string text) {
  for (const char* sign : {"\xC2\xB5", "\xCE\xA9"})
    for (size_t at; (at = text.find(sign)) != std::string::npos;) text.replace(at, 2, "?");
  return printable_lines(text);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  for (size_t at = 0; at < line.size();) {
    const size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// A name or value of a device line: letters, digits and _ . + -, not beginning with a dot (a
// command): nothing else of a label gets there.
bool checked_word(const std::string& word) {
  if (word.empty() || word[0] == '.') return false;
  for (char c : word)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '+' &&
        c != '-')
      return false;
  return true;
}

// The circuit of a loaded page, traced twice. Every device is on a line of its own, with a node
// for each of its pins, or left out with a comment; every net comment names pins that exist; a
// device whose pins are all on one net is reported shorted; the findings read back as JSON.
void trace_and_check(const Page& page) {
  namespace circuit = traxelon::circuit;
  const circuit::Circuit traced(page);
  const std::string netlist = circuit::netlist(traced);
  FUZZ_CHECK(netlist == circuit::netlist(circuit::Circuit(page)));
  FUZZ_CHECK(printable_lines(netlist));
  const std::vector<circuit::Finding> found = circuit::check(traced);

  std::multimap<std::string, std::vector<std::string>> device_lines;  // by name (two symbols
                                                                      // may share one)
  std::set<std::string> left_out, on_lines;
  std::vector<std::vector<std::string>> net_comments;
  bool in_subcircuit = false;
  for (const std::string& line : lines_of(netlist)) {
    const std::vector<std::string> words = words_of(line);
    FUZZ_CHECK(!words.empty());
    if (words[0] == "*") {
      if (line.ends_with(" is left out")) left_out.insert(words[1]);
      if (words.size() > 2 && words[1] == "net") net_comments.push_back(words);
      continue;
    }
    if (words[0] == ".subckt") in_subcircuit = true;
    if (words[0] == ".ends") in_subcircuit = false;
    if (in_subcircuit || words[0][0] == '.') continue;
    FUZZ_CHECK(std::string_view("RCLDQXrcldqx").find(words[0][0]) != std::string_view::npos);
    for (const std::string& word : words) FUZZ_CHECK(checked_word(word));
    device_lines.emplace(words[0], words);
    on_lines.insert(words[0]);
  }
  const size_t lines = device_lines.size();
  size_t devices = 0;
  for (const auto& device : traced.devices()) {
    for (const auto& pin : device.pins) FUZZ_CHECK(!traced.net_of(pin).name.empty());
    if (circuit::left_out(device)) {
      FUZZ_CHECK(left_out.count(device.name) == 1);
      continue;
    }
    ++devices;
    // Its line: the first left of that name with its nodes.
    std::vector<std::string> nodes;
    for (const auto& pin : device.pins) nodes.push_back(traced.net_of(pin).name);
    const size_t words = 1 + nodes.size() + (circuit::model_of(device).empty() ? 0 : 1);
    auto [first, last] = device_lines.equal_range(device.name);
    auto it = std::find_if(first, last, [&](const auto& entry) {
      return entry.second.size() == words &&
             std::equal(nodes.begin(), nodes.end(), entry.second.begin() + 1);
    });
    FUZZ_CHECK(it != last);
    device_lines.erase(it);
    const std::set<std::string> nets(nodes.begin(), nodes.end());
    if (device.pins.size() >= 2 && nets.size() == 1) {
      const std::string shorted = device.name + " is shorted:";
      FUZZ_CHECK(std::any_of(found.begin(), found.end(), [&](const circuit::Finding& f) {
        return std::string_view(f.code) == "shorted-part" && f.message.starts_with(shorted);
      }));
    }
  }
  FUZZ_CHECK(devices == lines && device_lines.empty());
  // "* net NAME: R3 2, XU1 output": each a pin of a device on a line.
  for (const std::vector<std::string>& words : net_comments) {
    std::string pins;
    for (size_t i = 3; i < words.size(); ++i) pins += words[i] + " ";
    for (size_t at = 0; at < pins.size();) {
      size_t end = pins.find(", ", at);
      if (end == std::string::npos) end = pins.size() - 1;
      const std::string pin = pins.substr(at, end - at);
      at = end + 2;
      const size_t blank = pin.find(' ');
      FUZZ_CHECK(blank != std::string::npos && on_lines.count(pin.substr(0, blank)) == 1);
      const std::string which = pin.substr(blank + 1);
      bool exists = false;
      for (const auto& device : traced.devices())
        if (device.name == pin.substr(0, blank))
          for (const auto& p : device.pins)
            exists |= which == std::to_string(p.number) || which == p.name();
      FUZZ_CHECK(exists);
    }
  }

  std::string report;
  for (const circuit::Finding& f : found) {
    FUZZ_CHECK(f.row >= 1 && f.row <= 24 && f.col >= 0 && f.col < 80);
    FUZZ_CHECK(*f.code != 0);
    report += circuit::format_finding(f, false);
  }
  FUZZ_CHECK(printable_message_lines(report));
  std::string again;
  for (const circuit::Finding& f : circuit::check(circuit::Circuit(page)))
    again += circuit::format_finding(f, false);
  FUZZ_CHECK(again == report);
  const std::string json = circuit::findings_json("traxelon.txt", found, false);
  FUZZ_CHECK(printable_lines(json));
  const auto parsed = nlohmann::json::parse(json, nullptr, false);
  FUZZ_CHECK(!parsed.is_discarded() && parsed.is_object() && parsed["file"] == "traxelon.txt");
  FUZZ_CHECK(parsed["findings"].is_array() && parsed["findings"].size() == found.size());
  for (size_t i = 0; i < found.size(); ++i) {
    const auto& f = parsed["findings"][i];
    FUZZ_CHECK(f["row"] == found[i].row && f["column"] == found[i].col + 1);
    FUZZ_CHECK(f["code"] == found[i].code && f["message"] == found[i].message);
  }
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
