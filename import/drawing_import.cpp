/*
 * Turns a text file into a page in one pass: read, refuse if binary, decode, copy the cells,
 * register symbols. Each stage works on the result of the one before, and an error ends the import
 * early with its reason. The counts that the reader and the decoder keep of lost input become the
 * warnings at the end.
 */
#include "import/drawing_import.h"

#include "import/source_file.h"
#include "import/symbol_finder.h"
#include "import/text_decoder.h"
#include "wiring/sheet.h"

namespace traxelon {

namespace {

std::string count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

void tell_what_was_cut(const SourceLines& source, const DecodedText& text,
                       std::vector<std::string>& warnings) {
  // Tested first because read_source sets rest_unread too when it stops at the limit; the other
  // order would blame the 24-line rule.
  if (source.stopped_at_limit) {
    std::string rest =
        source.rest_bytes > 0 ? " (" + count(source.rest_bytes, "byte", "bytes") + ")" : "";
    warnings.push_back("only the first " + std::to_string(kImportReadLimit) +
                       " bytes were read; the rest" + rest + " was cut");
  } else if (source.rest_unread) {
    std::string rest =
        source.rest_bytes > 0 ? " (" + count(source.rest_bytes, "byte", "bytes") + ")" : "";
    warnings.push_back("only the first 24 lines are used; the rest of the file" + rest +
                       " was cut");
  } else if (source.later_lines > 0) {
    warnings.push_back("only the first 24 lines are used; " +
                       count(source.later_lines, "more line was cut", "more lines were cut"));
  }
  // Separate from the chain above: a file can lose lines, columns and characters at once, with a
  // warning for each.
  if (text.cut_characters > 0)
    warnings.push_back("only the first 75 columns are used; " +
                       count(text.cut_characters, "character", "characters") + " on " +
                       count(text.cut_lines, "line", "lines") + " cut");
  if (text.unmapped > 0)
    warnings.push_back(
        count(text.unmapped, "character has", "characters have") +
        " no code page 437 code; each became '?' or, taking no column, was left out");
  if (text.bad_bytes > 0)
    warnings.push_back(count(text.bad_bytes, "byte is", "bytes are") +
                       " not valid UTF-8; each became '?'");
}

}  // namespace

DrawingImport import_drawing(const std::string& path, Page& page) {
  DrawingImport result;
  // Runs before the file is opened, so a failed import also replaces what the page held.
  init_page(page);
  SourceLines source;
  if (auto error = read_source(path, source)) {
    result.error = *error;
    return result;
  }
  if (looks_binary(source.lines)) {
    result.error = "not a text file (it holds too many control characters)";
    return result;
  }
  const DecodedText text = decode_text(source.lines);
  for (size_t line = 0; line < text.cells.size(); ++line)
    for (int col = 0; col < wiring::kSheetColumns; ++col)
      page.map[col][wiring::kSheetTop + line] = text.cells[line][col];
  // Needs the cells in page.map already, since the symbols are looked for there.
  result.symbols = register_symbols(page, &text.box_lines);
  tell_what_was_cut(source, text, result.warnings);
  return result;
}

}  // namespace traxelon
