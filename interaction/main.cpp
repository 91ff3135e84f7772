// traxelon: draw circuit schematics out of text characters, with the mouse and the keyboard.
#include <unistd.h>

#include <memory>
#include <string>

#include "commandline/command_line.h"
#include "display/console.h"
#include "display/endings.h"
#include "display/terminal.h"
#include "files/recovery.h"
#include "interaction/editor.h"
#include "page/page.h"

namespace traxelon {
namespace {

// Runs the editor in the terminal and returns its exit status. When the break key ended it, the
// process ends as an interrupted program does (by SIGINT).
int run(const EditorStart& start) {
  std::string problem;
  std::unique_ptr<Backend> terminal = open_terminal(problem);
  if (!terminal) {
    problem += '\n';
    tell(problem.data(), problem.size());
    return 1;
  }
  auto page = std::make_unique<Page>();
  arm_recovery(*page);  // a drawing that an ending would lose is kept
  Console con(*terminal);
  if (start.keyboard) con.start_keyboard_pointer();
  try {
    run_editor(*page, con);
  } catch (const ProcessEnd& end) {
    if (end.signal != 0) end_by(end.signal);
    if (end.deliberate)
      disarm_recovery();  // the page goes with this frame; a late signal must not read it
    else
      say_last_words();
    return end.status;
  } catch (...) {
    terminal->end({}, {});  // the terminal first, so whatever is reported stays readable
    say_last_words();
    throw;
  }
}

}  // namespace
}  // namespace traxelon

int main(int argc, char** argv) {
  return traxelon::run_command_line(argc, argv, traxelon::run);
}
