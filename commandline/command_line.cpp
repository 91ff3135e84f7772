/*
 * Parses the arguments and carries out the action they name, returning the exit status. Help,
 * version and the command words return from the switch; only the editor goes on past it, into its
 * directory and then to `edit`. A usage error is told before any command runs.
 */
#include "commandline/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "commandline/arguments.h"
#include "commandline/commands.h"
#include "commandline/messages.h"
#include "commandline/usage.h"
#include "display/endings.h"

namespace traxelon {

namespace {

// The exit status for a wrong command line, and for an editor directory that cannot be entered.
constexpr int kUsage = 2;

}  // namespace

int run_command_line(int argc, char** argv, int (*edit)(const EditorStart&)) {
  std::vector<std::string> args(argv, argv + argc);
  // argc may be 0, but the parser takes args[0] as the program's name.
  if (args.empty()) args.push_back("traxelon");
  const Invocation inv = parse_arguments(args);
  switch (inv.action) {
    case Action::kUsageError:
      complain(inv.complaint);
      tell(kTryHelp.data(), kTryHelp.size());
      return kUsage;
    case Action::kHelp:
      return print(help_text());
    case Action::kVersion:
      return print(version_text());
    case Action::kExport:
      return run_export(inv);
    case Action::kImport:
      return run_import(inv);
    case Action::kNetlist:
      return run_netlist(inv);
    case Action::kCheck:
      return run_check(inv);
    case Action::kSimulate:
      return run_simulate(inv);
    case Action::kEdit:
      break;
  }
  if (chdir(inv.directory.c_str()) != 0) {
    // Taken at once, before later calls can change errno.
    const std::string why = std::strerror(errno);
    // `traxelon help` or `traxelon version` with no such directory meant the option.
    if (inv.directory == "help" || inv.directory == "version") {
      complain("cannot edit in " + quoted(inv.directory) + ": " + why +
               "; options start with --, as in --" + inv.directory);
      tell(kTryHelp.data(), kTryHelp.size());
    } else {
      complain("cannot edit in " + quoted(inv.directory) + ": " + why);
    }
    return kUsage;
  }
  return edit(EditorStart{inv.keyboard});
}

}  // namespace traxelon
