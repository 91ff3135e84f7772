// The circuit of a page, as the fuzz targets check it: traced twice, written as a netlist and
// checked. The same bytes each time, nothing but printable ASCII lines, names and values of
// checked characters only, every device on lines whose nodes are the nets of its pins (or left
// out with a comment), every net comment naming pins that exist, a device whose pins share one
// net reported shorted, every finding at a cell of the drawing, and its JSON parses.
#pragma once

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "circuit/check.h"
#include "circuit/netlist.h"
#include "fuzz/fuzz.h"

namespace traxelon::fuzz {

inline bool printable_lines(const std::string& text) {
  if (!text.empty() && text.back() != '\n') return false;
  for (char c : text)
    if (c != '\n' && (c < 32 || c > 126)) return false;
  return true;
}

// Printable ASCII lines, but for the micro and ohm signs in UTF-8, which messages may quote.
inline bool printable_message_lines(std::string text) {
  for (const char* sign : {"\xC2\xB5", "\xCE\xA9"})
    for (size_t at; (at = text.find(sign)) != std::string::npos;) text.replace(at, 2, "?");
  return printable_lines(text);
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

inline std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  for (size_t at = 0; at < line.size();) {
    const size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// A name or node of a device line, or a word of its value: letters, digits and _ . + -, not
// beginning with a dot (a command), and in a source's value parentheses: nothing else of a label
// gets there.
inline bool checked_word(const std::string& word, bool parentheses) {
  if (word.empty() || word[0] == '.') return false;
  for (char c : word)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '+' &&
        c != '-' && !(parentheses && (c == '(' || c == ')')))
      return false;
  return true;
}

// The circuit of a loaded page, traced twice. Every device is on lines of its own whose nodes are
// the nets of its pins, each of those nets on one of them, or left out with a comment (a ground
// symbol has no line); every net comment names pins that exist; a device whose pins are all on
// one net is reported shorted; the findings read back as JSON.
inline void trace_and_check(const Page& page) {
  namespace circuit = traxelon::circuit;
  using circuit::Kind;
  const circuit::Circuit traced(page);
  const std::string netlist = circuit::netlist(traced);
  FUZZ_CHECK(netlist == circuit::netlist(circuit::Circuit(page)));
  FUZZ_CHECK(printable_lines(netlist));
  const std::vector<circuit::Finding> found = circuit::check(traced);

  std::multiset<std::string> device_lines;  // two symbols may share a name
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
    FUZZ_CHECK(std::string_view("RCLDQXVIMKrcldqxvimk").find(words[0][0]) !=
               std::string_view::npos);
    const bool source = std::string_view("VIvi").find(words[0][0]) != std::string_view::npos;
    for (const std::string& word : words) FUZZ_CHECK(checked_word(word, source));
    device_lines.insert(line);
  }
  for (const auto& device : traced.devices()) {
    for (const auto& pin : device.pins) FUZZ_CHECK(!traced.net_of(pin).name.empty());
    const circuit::DeviceLines written = circuit::device_lines(traced, device);
    if (circuit::left_out(device)) {
      FUZZ_CHECK(left_out.count(device.name) == 1 && written.lines.empty());
      continue;
    }
    FUZZ_CHECK((device.kind == Kind::kGround) == written.lines.empty());
    std::set<std::string> nets, on_its_lines;
    for (const auto& pin : device.pins) nets.insert(traced.net_of(pin).name);
    for (const circuit::SpiceLine& line : written.lines) {
      // Each line is in the netlist, once for each time the device is written.
      const auto it = device_lines.find(line.text());
      FUZZ_CHECK(it != device_lines.end());
      device_lines.erase(it);
      FUZZ_CHECK(line.nodes.empty() ==
                 (std::toupper(static_cast<unsigned char>(line.name[0])) == 'K'));
      for (const std::string& node : line.nodes) {
        FUZZ_CHECK(nets.count(node) == 1);
        on_its_lines.insert(node);
      }
      on_lines.insert(device.name);
    }
    FUZZ_CHECK(device.kind == Kind::kGround || on_its_lines == nets);
    if (device.pins.size() >= 2 && nets.size() == 1) {
      const std::string shorted = device.name + " is shorted:";
      FUZZ_CHECK(std::any_of(found.begin(), found.end(), [&](const circuit::Finding& f) {
        return std::string_view(f.code) == "shorted-part" && f.message.starts_with(shorted);
      }));
    }
  }
  FUZZ_CHECK(device_lines.empty());
  // "* net NAME: R3 2, XU1 output": each a pin of a device on a line.
  for (const std::vector<std::string>& words : net_comments) {
    std::string pins;
    for (size_t i = 3; i < words.size(); ++i) pins += words[i] + " ";
    for (size_t at = 0; at < pins.size();) {
      size_t end = pins.find(", ", at);
      if (end == std::string::npos) end = pins.size() - 1;
      const std::string pin = pins.substr(at, end - at);
      at = end + 2;
      // The device's name, then its pin: a number or a role of one or two words.
      bool exists = false;
      for (const auto& device : traced.devices())
        if (pin.starts_with(device.name + " ") && on_lines.count(device.name) == 1)
          for (const auto& p : device.pins) {
            const std::string which = pin.substr(device.name.size() + 1);
            exists |= which == std::to_string(p.number) || which == p.name();
          }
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

}  // namespace traxelon::fuzz
