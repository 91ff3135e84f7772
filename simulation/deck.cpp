#include "simulation/deck.h"

#include <charconv>

#include "circuit/ascii.h"

namespace traxelon::simulation {

namespace {

// The shortest form of a number that reads back as the same number.
std::string number(double value) {
  char buf[64];
  const auto [end, error] = std::to_chars(buf, buf + sizeof buf, value);
  return error == std::errc() ? std::string(buf, end) : "0";
}

bool allowed(char c) {
  return circuit::is_alnum(c) || std::string_view(" _+-.=(),").find(c) != std::string_view::npos;
}

// Why `line` is not given to ngspice, or nothing.
std::string line_problem(std::string_view line) {
  for (char c : line)
    if (!allowed(c)) {
      const bool shown = c > ' ' && c < 127;
      return "the netlist line '" + std::string(line) + "' holds " +
             (shown ? "'" + std::string(1, c) + "'" : std::string("a control character")) +
             ", which is not given to ngspice";
    }
  if (circuit::is_letter(line[0])) return "";
  if (line[0] == '.') {
    const std::string card = circuit::folded(line.substr(0, line.find(' ')));
    if (card == ".model" || card == ".subckt" || card == ".ends") return "";
  }
  return "the netlist line '" + std::string(line) + "' is not given to ngspice";
}

}  // namespace

std::string analysis_command(const Analysis& a) {
  switch (a.kind) {
    case AnalysisKind::kAc:
      return "ac dec " + std::to_string(a.points) + " " + number(a.start) + " " + number(a.stop);
    case AnalysisKind::kTransient:
      return "tran " + number(a.step) + " " + number(a.stop) + " 0 " + number(a.step);
    case AnalysisKind::kOperatingPoint:
      break;
  }
  return "op";
}

CheckedDeck checked_deck(std::string_view netlist) {
  CheckedDeck deck;
  deck.lines.push_back("traxelon simulate");
  // ngspice keeps no vector of a current source's current unless asked: the current sources of
  // the circuit itself (not those inside a subcircuit) are saved beside everything else.
  std::string saved;
  int depth = 0;
  while (!netlist.empty()) {
    const size_t end = netlist.find('\n');
    std::string_view line = netlist.substr(0, end);
    netlist.remove_prefix(end == std::string_view::npos ? netlist.size() : end + 1);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    if (line.empty() || line[0] == '*') continue;
    if (std::string problem = line_problem(line); !problem.empty()) return {{}, problem};
    const std::string card = circuit::folded(line.substr(0, line.find(' ')));
    if (card == ".subckt") ++depth;
    if (card == ".ends") --depth;
    if (depth == 0 && card[0] == 'i') saved += " " + current_vector(card);
    deck.lines.emplace_back(line);
  }
  if (!saved.empty()) deck.lines.push_back(".save all" + saved);
  deck.lines.push_back(".end");
  return deck;
}

std::string current_vector(std::string_view source) {
  return "@" + circuit::folded(source) + "[current]";
}

}  // namespace traxelon::simulation
