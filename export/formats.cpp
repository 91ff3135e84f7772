/*
 * Turns names into format and theme values by exact, case-sensitive comparison, an unknown name
 * giving nothing, and hands a page to the exporter its format selects.
 */
#include "export/formats.h"

#include "export/text_formats.h"

namespace traxelon {

std::optional<ExportFormat> export_format_named(std::string_view name) {
  if (name == "text") return ExportFormat::kText;
  if (name == "unicode") return ExportFormat::kUnicode;
  if (name == "svg") return ExportFormat::kSvg;
  if (name == "markdown") return ExportFormat::kMarkdown;
  return std::nullopt;
}

std::optional<SvgTheme> svg_theme_named(std::string_view name) {
  if (name == "paper") return SvgTheme::kPaper;
  if (name == "screen") return SvgTheme::kScreen;
  return std::nullopt;
}

std::string export_drawing(const Page& page, ExportFormat format, SvgTheme theme,
                           const std::vector<SvgNote>& notes) {
  switch (format) {
    case ExportFormat::kUnicode:
      return export_unicode(page);
    case ExportFormat::kSvg:
      return export_svg(page, theme, notes);
    case ExportFormat::kMarkdown:
      return export_markdown(page);
    // Leaves the switch for the text export after it, which also serves a value outside the
    // enumeration, so every path returns a drawing.
    case ExportFormat::kText:
      break;
  }
  return export_text(page);
}

}  // namespace traxelon
