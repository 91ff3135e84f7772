/*
 * Runs one analysis in ngspice and settles on a single outcome. simulate() stops early when the
 * deck has a problem or there is no engine; otherwise it runs the deck and tries the causes of
 * failure in a fixed order, from the time limit down to missing results. ngspice_error() and
 * singular_node() read the same printed lines, and a singular matrix takes precedence over another
 * error among them.
 */
#include "simulation/simulate.h"

#include "simulation/numbers.h"

namespace traxelon::simulation {

namespace {

bool starts_with(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

std::string trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return std::string(text);
}

// The node of ngspice's "singular matrix:  check node b", or the first of "check nodes b and
// c", or nothing.
std::optional<std::string> singular_node(const std::vector<PrintedLine>& printed) {
  static constexpr std::string_view kSingular = "singular matrix:  check node";
  for (const PrintedLine& line : printed) {
    const size_t at = line.text.find(kSingular);
    if (at == std::string::npos) continue;
    // From "check nodes b and c" this leaves "s b and c", cut to "s b" and then to " b"; from
    // "check node b" it leaves " b". Trimming gives b for both.
    std::string_view nodes = std::string_view(line.text).substr(at + kSingular.size());
    if (starts_with(nodes, "s ")) nodes = nodes.substr(0, nodes.find(" and "));
    if (starts_with(nodes, "s ")) nodes.remove_prefix(1);
    return trimmed(nodes);
  }
  return std::nullopt;
}

std::string seconds(std::chrono::milliseconds limit) {
  return plain(static_cast<double>(limit.count()) / 1000, 6) + " s";
}

}  // namespace

std::string ngspice_error(const std::vector<PrintedLine>& printed) {
  for (size_t i = 0; i < printed.size(); ++i) {
    const std::string text = trimmed(printed[i].text);
    // A line that passes starts with Error, so text.back() below has a character to read.
    if (!printed[i].error || !starts_with(text, "Error")) continue;
    if (starts_with(text, "Error:")) return trimmed(std::string_view(text).substr(6));
    // "Error on line 3 or its substitute:", then the card, then the reason.
    if (text.back() == ':' && i + 2 < printed.size())
      return trimmed(printed[i + 2].text) + ": " + trimmed(printed[i + 1].text);
    // Here the line has no closing colon, or fewer than two lines follow it to quote.
    return text;
  }
  return "";
}

Simulation simulate(std::string_view netlist, const Analysis& analysis,
                    std::chrono::milliseconds limit) {
  Simulation out;
  const CheckedDeck deck = checked_deck(netlist);
  if (!deck.problem.empty()) {
    out.error = out.brief = deck.problem;
    return out;
  }
  std::string problem;
  Engine* engine = Engine::get(problem, &out.brief);
  if (!engine) {
    // The return below skips the fallback at the end, so brief keeps whatever Engine::get() left
    // in it.
    out.error = problem;
    return out;
  }
  EngineRun run = engine->run(deck.lines, analysis_command(analysis), limit);
  if (run.timed_out) {
    out.error = "the analysis did not finish within " + seconds(limit) + " and was stopped";
  } else if (!run.broken.empty()) {
    out.error = run.broken;
  } else if (const std::string reason = ngspice_error(run.printed);
             !reason.empty() && !singular_node(run.printed)) {
    out.error = "ngspice: " + reason;
  } else if (const auto node = singular_node(run.printed)) {
    // A singular matrix is the cause, whatever ngspice failed with after trying to step round it.
    out.floating = *node;
    out.brief = "ngspice: singular matrix" + (node->empty() ? "" : " at node " + *node);
    out.error = out.brief + ": a node that no DC path joins to the ground, or a loop of sources";
  } else if (!run.plot) {
    out.error = "ngspice gave no results";
  } else {
    // The one branch that sets plot leaves error empty, so results and an error never come
    // together.
    out.plot = std::move(run.plot);
  }
  if (out.brief.empty()) out.brief = out.error;
  return out;
}

}  // namespace traxelon::simulation
