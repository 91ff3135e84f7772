// What the command-line tool says: complaints and warnings on standard error, one line each
// beginning with the program's name, and output on standard output. A control character in a
// message (a file name can hold any) is shown as '?', never sent to the terminal.
#pragma once

#include <string>
#include <string_view>

namespace traxelon {

// `name` in single quotes.
std::string quoted(std::string_view name);

// "traxelon: TEXT" on standard error.
void complain(std::string_view text);
// "traxelon: warning: TEXT" on standard error.
void warn(std::string_view text);

// Writes all of `bytes` to standard output: 0, or 1 after saying why it could not. After a
// failure nothing more is written or said: 1.
int print(std::string_view bytes);
// Whether standard output has failed.
bool output_failed();

}  // namespace traxelon
