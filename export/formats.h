// Every export format, by name, and the one call that writes a page in any of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "export/svg.h"
#include "page/page.h"

namespace traxelon {

enum class ExportFormat { kText, kUnicode, kSvg, kMarkdown };

// "text", "unicode", "svg", "markdown"; "paper", "screen".
std::optional<ExportFormat> export_format_named(std::string_view name);
std::optional<SvgTheme> svg_theme_named(std::string_view name);

// The drawing of `page` in `format`; `theme` and `notes` matter to the SVG only.
std::string export_drawing(const Page& page, ExportFormat format, SvgTheme theme,
                           const std::vector<SvgNote>& notes = {});

}  // namespace traxelon
