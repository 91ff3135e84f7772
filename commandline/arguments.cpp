/*
 * Turns the argument list into an Invocation, or into a usage error with its complaint.
 * parse_arguments first scans up to the first operand; when that is a command word, the command's
 * own parser scans from there on, otherwise the whole line is scanned again for the editor. A scan
 * hands the options to a callback that fills the Invocation; rules that tie options to each other
 * or to operands are checked after it, so option order does not matter to them. getopt_long keeps
 * its state in globals, so two parses must not run at once.
 */
#include "commandline/arguments.h"

#include <getopt.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <utility>

#include "simulation/numbers.h"

namespace traxelon {

namespace {

// The options a command word takes, and what to do with each.
struct OptionSet {
  // The ':' makes getopt_long return ':' rather than '?' for a missing value, which bad_option
  // tells apart. A '+' before it ends the scan at the first operand.
  const char* short_options;  // for getopt_long, ':' first
  // Kept without the all-zero entry getopt_long needs at the end: scan adds that to its own copy.
  std::vector<option> long_options;
};

// The complaint about the option getopt_long stopped at: `c` is '?' or ':' (a value missing),
// `last` the argument it read last, which is the bad one unless the bad one is a short option
// inside a cluster (-xV).
std::string bad_option(int c, const std::string& last, const std::vector<option>& longs) {
  const bool long_form = last.rfind("--", 0) == 0;
  // --format=pdf is cut to --format, so that the complaint names the option without its value.
  const std::string given = long_form ? last.substr(0, last.find('=')) : "";
  // A long option: unknown (optopt 0), or one of ours, perhaps abbreviated, that getopt names by
  // its value; otherwise the short option optopt.
  bool named_long = long_form && optopt == 0;
  // An abbreviation counts when it begins the name of the option optopt stands for: --out with
  // optopt 'o' fits output. The tests also keep a bad short option from being blamed on a long one
  // before it: in --help -xV, `last` is still --help while optopt is 'x', which gives -x.
  for (const option& o : longs)
    if (long_form && o.name && o.val == optopt &&
        std::string(o.name).rfind(given.substr(2), 0) == 0)
      named_long = true;
  const std::string name = named_long ? given : std::string("-") + static_cast<char>(optopt);
  if (c == ':') return "option '" + name + "' needs a value";
  // A known long option answered with '?' was given a value it does not take, as in --help=1; an
  // unknown one leaves optopt 0.
  if (named_long && optopt != 0) return "option '" + name + "' takes no value";
  return "unknown option '" + name + "'";
}

// Runs getopt_long over `args` (args[0] the command word or the program), handing each option
// to `take`, and collects the operands. False, with the complaint in `inv`, on a bad option.
bool scan(const std::vector<std::string>& args, const OptionSet& set, Invocation& inv,
          const std::function<bool(int, const char*)>& take, std::vector<std::string>& operands) {
  // getopt_long takes writable char pointers and may reorder them to bring the operands to the
  // end, so it works on a copy. argv and optarg point into these strings: the copy must not change
  // from here on, and `take` must copy what it keeps.
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& arg : copy) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<option> longs = set.long_options;
  longs.push_back({nullptr, 0, nullptr, 0});
  const int argc = static_cast<int>(copy.size());

  // Unlike 1, the value 0 makes glibc read a leading '+' afresh and forget the scan before; one
  // parse may scan twice.
  optind = 0;  // start afresh (GNU)
  // Silences getopt_long's own messages, since the complaint is worded by bad_option.
  opterr = 0;
  for (;;) {
    const int c = getopt_long(argc, argv.data(), set.short_options, longs.data(), nullptr);
    if (c == -1) break;
    if (c == '?' || c == ':') {
      inv.complaint = bad_option(c, argv[optind - 1], longs);
      return false;
    }
    // `take` has to set the complaint before it returns false, as nothing is added here. optarg is
    // null for an option without a value.
    if (!take(c, optarg)) return false;
  }
  // With '+' this is everything from the first operand on, later options included.
  for (int i = optind; i < argc; ++i) operands.push_back(argv[i]);
  return true;
}

// Overrides an action set before, so a bad option after --help still ends as a usage error.
Invocation usage_error(Invocation inv) {
  inv.action = Action::kUsageError;
  return inv;
}

// The '+' leaves the options after a command word to that command's parser. 'k' is missing from
// the short string, so --keyboard has a long form only.
const OptionSet kTopOptions{"+:hV",
                            {{"help", no_argument, nullptr, 'h'},
                             {"version", no_argument, nullptr, 'V'},
                             {"keyboard", no_argument, nullptr, 'k'}}};
// Copies from kTopOptions and so must stay below it: these objects are initialised in the order
// they are written. Without '+', options may follow the directory.
const OptionSet kEditOptions{":hV", kTopOptions.long_options};
const OptionSet kExportOptions{":hf:t:o:",
                               {{"help", no_argument, nullptr, 'h'},
                                {"format", required_argument, nullptr, 'f'},
                                {"theme", required_argument, nullptr, 't'},
                                {"annotate", no_argument, nullptr, 'a'},
                                {"output", required_argument, nullptr, 'o'}}};
const OptionSet kNetlistOptions{":ho:",
                                {{"help", no_argument, nullptr, 'h'},
                                 {"output", required_argument, nullptr, 'o'},
                                 {"no-models", no_argument, nullptr, 'n'}}};
const OptionSet kCheckOptions{":hf:",
                              {{"help", no_argument, nullptr, 'h'},
                               {"werror", no_argument, nullptr, 'w'},
                               {"format", required_argument, nullptr, 'f'}}};
// The values not in the short string, such as 'A' and 'p', only tell the callback which long
// option came; -p on the command line is unknown.
const OptionSet kSimulateOptions{":ho:",
                                 {{"help", no_argument, nullptr, 'h'},
                                  {"ac", required_argument, nullptr, 'A'},
                                  {"tran", required_argument, nullptr, 'T'},
                                  {"probe", required_argument, nullptr, 'p'},
                                  {"output", required_argument, nullptr, 'o'},
                                  {"plot", required_argument, nullptr, 'P'},
                                  {"digits", required_argument, nullptr, 'd'},
                                  {"time-limit", required_argument, nullptr, 'L'}}};
const OptionSet kImportOptions{
    ":hd:", {{"help", no_argument, nullptr, 'h'}, {"output-dir", required_argument, nullptr, 'd'}}};

// The options of the program itself: --help, --version, and the editor's --keyboard.
bool help_or_version(int c, Invocation& inv) {
  // The first of --help and --version wins. Scanning goes on, so a bad option after it is still
  // found.
  if (c == 'h' && inv.action != Action::kVersion) inv.action = Action::kHelp;
  if (c == 'V' && inv.action != Action::kHelp) inv.action = Action::kVersion;
  if (c == 'k') inv.keyboard = true;
  return true;
}

// --output=FILE: "-" is standard output, an empty name is wrong.
bool take_output(Invocation& inv, const char* value) {
  inv.output = value;
  // Tested before "-" is cleared, because from then on an empty name means standard output.
  if (inv.output.empty()) {
    inv.complaint = "option '--output' needs a file name";
    return false;
  }
  if (inv.output == "-") inv.output.clear();
  return true;
}

// The one DIRECTORY operand a command may have.
bool take_directory(Invocation& inv, const std::vector<std::string>& operands) {
  if (operands.size() > 1) {
    inv.complaint = "unexpected argument '" + operands[1] + "'";
    return false;
  }
  if (!operands.empty()) inv.directory = operands[0];
  return true;
}

// The DIRECTORY operands of export, netlist and check: any number, the current one when none is
// given. What --output writes is one directory's.
bool take_directories(Invocation& inv, const std::vector<std::string>& operands) {
  if (!operands.empty()) inv.directories = operands;
  // take_output has already turned "-" into an empty name, so --output=- passes with several
  // directories.
  if (inv.directories.size() > 1 && !inv.output.empty()) {
    inv.complaint = "option '--output' applies to one DIRECTORY only";
    return false;
  }
  return true;
}

Invocation parse_export(const std::vector<std::string>& args) {
  Invocation inv;
  inv.action = Action::kExport;
  // inv.theme starts as paper, so a flag is needed to tell --theme=paper from no --theme at all.
  bool theme_given = false;
  std::vector<std::string> operands;
  auto take = [&](int c, const char* value) {
    switch (c) {
      case 'h':
        inv.action = Action::kHelp;
        return true;
      case 'f':
        if (auto format = export_format_named(value)) {
          inv.format = *format;
          return true;
        }
        inv.complaint =
            "unknown format '" + std::string(value) + "' (choose text, unicode, svg or markdown)";
        return false;
      case 't':
        if (auto theme = svg_theme_named(value)) {
          inv.theme = *theme;
          theme_given = true;
          return true;
        }
        inv.complaint = "unknown theme '" + std::string(value) + "' (choose paper or screen)";
        return false;
      case 'a':
        inv.annotate = true;
        return true;
      case 'o':
        return take_output(inv, value);
    }
    // A new option in kExportOptions needs a case above; ending up here gives a usage error
    // without a complaint.
    return false;
  };
  if (!scan(args, kExportOptions, inv, take, operands)) return usage_error(inv);
  // Help comes before the checks below, so export --help --theme=paper is answered with help.
  if (inv.action == Action::kHelp) return inv;
  if (!take_directories(inv, operands)) return usage_error(inv);
  // Checked only after the scan because --format may follow --theme, and the last --format counts.
  if (theme_given && inv.format != ExportFormat::kSvg) {
    inv.complaint = "option '--theme' applies to --format=svg only";
    return usage_error(inv);
  }
  if (inv.annotate && inv.format != ExportFormat::kSvg) {
    inv.complaint = "option '--annotate' applies to --format=svg only";
    return usage_error(inv);
  }
  return inv;
}

Invocation parse_netlist(const std::vector<std::string>& args) {
  Invocation inv;
  inv.action = Action::kNetlist;
  std::vector<std::string> operands;
  auto take = [&](int c, const char* value) {
    if (c == 'h') inv.action = Action::kHelp;
    if (c == 'n') inv.models = false;
    // Testing `c` first keeps the null value of --help and --no-models away from take_output.
    return c != 'o' || take_output(inv, value);
  };
  if (!scan(args, kNetlistOptions, inv, take, operands)) return usage_error(inv);
  if (inv.action == Action::kHelp) return inv;
  if (!take_directories(inv, operands)) return usage_error(inv);
  return inv;
}

Invocation parse_check(const std::vector<std::string>& args) {
  Invocation inv;
  inv.action = Action::kCheck;
  std::vector<std::string> operands;
  auto take = [&](int c, const char* value) {
    if (c == 'h') inv.action = Action::kHelp;
    if (c == 'w') inv.werror = true;
    if (c == 'f') {
      const std::string format = value;
      if (format != "text" && format != "json") {
        inv.complaint = "unknown format '" + format + "' (choose text or json)";
        return false;
      }
      // Assigned for both formats, so a later --format=text undoes an earlier json.
      inv.json = format == "json";
    }
    return true;
  };
  if (!scan(args, kCheckOptions, inv, take, operands)) return usage_error(inv);
  if (inv.action == Action::kHelp) return inv;
  if (!take_directories(inv, operands)) return usage_error(inv);
  return inv;
}

// The parts of `text` between the separators.
std::vector<std::string_view> split(std::string_view text, char separator) {
  // Empty parts are kept: "a,,b" gives a, an empty part and b, and an empty text gives one empty
  // part, so there is at least one. The parts are views into `text` and must not outlive it.
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

template <typename Number>
bool read_number(std::string_view text, Number& n) {
  // The whole text has to be the number: "12x" stops at x and fails, as do an empty text, a
  // leading space or '+', and a value out of range for Number.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  return error == std::errc() && end == text.data() + text.size();
}

bool read_quantity(std::string_view text, std::string_view unit, double& value) {
  const std::optional<double> q = simulation::parse_quantity(text, unit);
  if (q) value = *q;
  return q.has_value();
}

// Compared with STOP / STEP in take_tran: 10u:10m makes 1000 steps.
constexpr double kMostSteps = 1e6;  // of a transient analysis

// --ac=START:STOP[:POINTS], a decade sweep; 20 points a decade unless told.
bool take_ac(Invocation& inv, std::string_view value) {
  const auto parts = split(value, ':');
  double start = 0, stop = 0;
  int points = 20;
  // The count of parts is tested first because the later tests index them. "1:100k:" has an empty
  // third part and is refused, while "1:100k" keeps 20 points. The negated comparison would refuse
  // a NaN too.
  if (parts.size() < 2 || parts.size() > 3 || !read_quantity(parts[0], "Hz", start) ||
      !read_quantity(parts[1], "Hz", stop) ||
      (parts.size() == 3 && !read_number(parts[2], points)) || !(start > 0 && stop > start) ||
      points < 1 || points > 1000) {
    inv.complaint =
        "option '--ac' needs START:STOP[:POINTS], frequencies with 0 < START < STOP and 1 to "
        "1000 points a decade (--ac=1:100k:20)";
    return false;
  }
  // The values go in by position: the fourth, where take_tran puts its step, is 0 here.
  inv.analysis = {simulation::AnalysisKind::kAc, start, stop, 0, points};
  return true;
}

// --tran=STEP:STOP, from 0 to STOP with a point at least every STEP.
bool take_tran(Invocation& inv, std::string_view value) {
  const auto parts = split(value, ':');
  double step = 0, stop = 0;
  // The division comes last, when step is known to be above 0.
  if (parts.size() != 2 || !read_quantity(parts[0], "s", step) ||
      !read_quantity(parts[1], "s", stop) || !(step > 0 && stop > step) ||
      stop / step > kMostSteps) {
    inv.complaint =
        "option '--tran' needs STEP:STOP, times with 0 < STEP < STOP and at most 1000000 steps "
        "(--tran=10u:10m)";
    return false;
  }
  inv.analysis = {simulation::AnalysisKind::kTransient, 0, stop, step, 0};
  return true;
}

Invocation parse_simulate(const std::vector<std::string>& args) {
  Invocation inv;
  inv.action = Action::kSimulate;
  std::vector<std::string> operands;
  // inv.analysis holds one analysis and the later option overwrites it, so these flags are what
  // shows that both were given.
  bool ac = false, tran = false;
  auto take = [&](int c, const char* value) {
    switch (c) {
      case 'h':
        inv.action = Action::kHelp;
        return true;
      case 'A':
        ac = true;
        return take_ac(inv, value);
      case 'T':
        tran = true;
        return take_tran(inv, value);
      case 'p':
        // Nets add up over repeated options: --probe=a,b --probe=c asks for three. A trailing
        // comma leaves an empty part and is refused.
        for (std::string_view net : split(value, ',')) {
          if (net.empty()) {
            inv.complaint = "option '--probe' needs the names of nets, apart by commas";
            return false;
          }
          inv.probes.emplace_back(net);
        }
        return true;
      case 'o':
        return take_output(inv, value);
      case 'P':
        inv.plot = value;
        if (inv.plot.empty() || inv.plot == "-") {
          inv.complaint = "option '--plot' needs a file name";
          return false;
        }
        return true;
      case 'd':
        // "5.5" is refused, since reading an int stops at the point and leaves text over.
        if (int digits = 0;
            read_number(std::string_view(value), digits) && digits >= 1 && digits <= 17) {
          inv.digits = digits;
          return true;
        }
        inv.complaint = "option '--digits' needs a number from 1 to 17";
        return false;
      case 'L':
        if (double s = 0; read_number(std::string_view(value), s) && s > 0 && s <= 86400) {
          // The range was checked first, so the product fits. 0.0001 seconds would round to 0
          // milliseconds and is raised to 1; 2.5 gives 2500.
          inv.time_limit =
              std::chrono::milliseconds(std::max<long long>(1, std::llround(s * 1000)));
          return true;
        }
        inv.complaint = "option '--time-limit' needs a number of seconds, above 0";
        return false;
    }
    return false;
  };
  if (!scan(args, kSimulateOptions, inv, take, operands)) return usage_error(inv);
  if (inv.action == Action::kHelp) return inv;
  if (!take_directory(inv, operands)) return usage_error(inv);
  if (ac && tran) {
    inv.complaint = "options '--ac' and '--tran' go one at a time";
    return usage_error(inv);
  }
  if (!inv.plot.empty() && !ac && !tran) {
    inv.complaint = "option '--plot' needs --ac or --tran";
    return usage_error(inv);
  }
  return inv;
}

Invocation parse_import(const std::vector<std::string>& args) {
  Invocation inv;
  inv.action = Action::kImport;
  std::vector<std::string> operands;
  auto take = [&](int c, const char* value) {
    if (c == 'h') inv.action = Action::kHelp;
    if (c == 'd') inv.directory = value;
    return true;
  };
  if (!scan(args, kImportOptions, inv, take, operands)) return usage_error(inv);
  if (inv.action == Action::kHelp) return inv;
  // Unlike the other commands, import has no default operand; its directory comes from
  // --output-dir.
  if (operands.empty()) {
    inv.complaint = "import needs the FILE to read";
    return usage_error(inv);
  }
  if (operands.size() > 1) {
    inv.complaint = "unexpected argument '" + operands[1] + "'";
    return usage_error(inv);
  }
  // The default is ".", so this is empty only after an empty --output-dir value.
  if (inv.directory.empty()) {
    inv.complaint = "option '--output-dir' needs a directory";
    return usage_error(inv);
  }
  inv.file = operands[0];
  return inv;
}

}  // namespace

Invocation parse_arguments(const std::vector<std::string>& args) {
  // The options before the first operand; that operand may be a command word.
  Invocation inv;
  // The '+' scan leaves the operands as the unbroken tail of args, so their count finds the
  // command word: for traxelon export -h dir there are three, and the last three arguments start
  // at export.
  std::vector<std::string> operands;
  auto top = [&](int c, const char*) { return help_or_version(c, inv); };
  if (!scan(args, kTopOptions, inv, top, operands)) return usage_error(inv);
  // Help or version was asked for before the first operand; what follows that operand stays
  // unread.
  if (inv.action != Action::kEdit) return inv;

  // A new command needs an entry here and a parser of this signature. The words are matched whole,
  // without abbreviations.
  static const std::pair<const char*, Invocation (*)(const std::vector<std::string>&)> kCommands[] =
      {{"export", parse_export},
       {"import", parse_import},
       {"netlist", parse_netlist},
       {"check", parse_check},
       {"simulate", parse_simulate}};
  for (const auto& [word, parse] : kCommands) {
    if (operands.empty() || operands[0] != word) continue;
    // The command's parser starts from a fresh Invocation, so the flag would be lost without a
    // word if it were not refused here.
    if (inv.keyboard) {
      inv.complaint = std::string("option '--keyboard' is for the editor, not for ") + word;
      return usage_error(inv);
    }
    // Everything from the command word on, the word in the place of the program's name.
    const std::vector<std::string> rest(args.end() - static_cast<long>(operands.size()),
                                        args.end());
    return parse(rest);
  }

  // The editor: options may stand anywhere, around at most one directory.
  operands.clear();
  // Reads the leading options a second time, which does no harm as --keyboard only sets a flag,
  // and now also those after the directory, as in traxelon dir --keyboard.
  if (!scan(args, kEditOptions, inv, top, operands)) return usage_error(inv);
  if (inv.action != Action::kEdit) return inv;
  if (operands.size() > 1) {
    inv.complaint = "unexpected argument '" + operands[1] + "'";
    return usage_error(inv);
  }
  if (!operands.empty()) inv.directory = operands[0];
  return inv;
}

}  // namespace traxelon
