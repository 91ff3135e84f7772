// The texts of --help and --version.
#pragma once

#include <string_view>

namespace traxelon {

std::string_view help_text();
std::string_view version_text();

// The line after every usage complaint.
inline constexpr std::string_view kTryHelp = "Try 'traxelon --help'.\n";

}  // namespace traxelon
