// Import of arbitrary bytes as a plain-text drawing, on an in-memory disk. Checked: only a binary
// file is refused; the picture holds codes 0..255 on rows 1..24, columns 0..74 and nothing
// elsewhere; every symbol registered stands whole at its reference point and the menu bar
// anchors stay; every export is well-formed UTF-8 without control characters but the line
// ends; the text export imports again as the same picture and the same symbols, moved up past
// the blank lines it leaves out (a code 0 as a blank, a box-drawing code as a line character);
// the saved pair loads back as the same page; its circuit is checked as tests/fuzz/circuit_check.h
// checks it.
#include <utf8proc.h>

#include <string>
#include <string_view>

#include "display/cp437.h"
#include "export/formats.h"
#include "files/schematic.h"
#include "fuzz/circuit_check.h"
#include "fuzz/fuzz.h"
#include "fuzz/memory_disk.h"
#include "import/drawing_import.h"
#include "import/text_decoder.h"
#include "page/component.h"
#include "sheet_fixture.h"
#include "wiring/components.h"

namespace {

using traxelon::Page;
using traxelon::testing::MemoryDisk;

// Well-formed UTF-8 with no control character but LF.
bool clean_utf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  for (size_t i = 0; i < text.size();) {
    utf8proc_int32_t ch = -1;
    const auto n = utf8proc_iterate(bytes + i, static_cast<utf8proc_ssize_t>(text.size() - i), &ch);
    if (n <= 0 || (ch != '\n' && utf8proc_category(ch) == UTF8PROC_CATEGORY_CC)) return false;
    i += static_cast<size_t>(n);
  }
  return true;
}

bool box_drawing(int code) {
  const char32_t glyph = traxelon::kCp437Unicode[code];
  return glyph >= 0x2500 && glyph <= 0x257F;
}

}  // namespace

FUZZ_TARGET(import) {
  MemoryDisk disk;
  traxelon::UseDisk use(disk);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(disk.put("/in.txt", bytes) && disk.mkdir("/out", 0777) == 0);

  Page page;
  const traxelon::DrawingImport result = traxelon::import_drawing("/in.txt", page);
  if (result.error) {
    FUZZ_CHECK(*result.error == "not a text file (it holds too many control characters)");
    return;
  }
  Page fresh;
  traxelon::init_page(fresh);
  for (int row = 0; row < traxelon::kMapRows; ++row) {
    for (int col = 0; col < traxelon::kMapColumns; ++col) {
      const int16_t v = page.map[col][row];
      FUZZ_CHECK(v >= 0 && v <= 255);
      if (!traxelon::wiring::in_sheet(col, row)) FUZZ_CHECK(v == 32);
    }
  }
  int registered = 0;
  for (int pos = 0; pos < traxelon::kPositions; ++pos) {
    const int16_t entry = page.occupied[pos];
    if (pos < 80) {
      FUZZ_CHECK(entry == fresh.occupied[pos]);
      continue;
    }
    if (entry == traxelon::kNoAnchor) continue;
    FUZZ_CHECK(traxelon::is_record(entry) && traxelon::component[entry][0] != 0);
    FUZZ_CHECK(traxelon::wiring::symbol_appears(page, entry, pos % 80, pos / 80));
    ++registered;
  }
  FUZZ_CHECK(registered == result.symbols);
  traxelon::fuzz::trace_and_check(page);

  std::string text;
  for (auto format : {traxelon::ExportFormat::kText, traxelon::ExportFormat::kUnicode,
                      traxelon::ExportFormat::kMarkdown, traxelon::ExportFormat::kSvg}) {
    const std::string out = traxelon::export_drawing(page, format, traxelon::SvgTheme::kPaper);
    FUZZ_CHECK(clean_utf8(out));
    if (format == traxelon::ExportFormat::kText) text = out;
  }

  FUZZ_CHECK(disk.put("/again.txt", text));
  Page again;
  const traxelon::DrawingImport second = traxelon::import_drawing("/again.txt", again);
  FUZZ_CHECK(!second.error);
  // The text leaves out the blank lines at the top.
  const Page moved = traxelon::testing::moved_up_past_blank_lines(page);
  bool changed = false;
  for (int row = 1; row <= 24; ++row) {
    for (int col = 0; col < 75; ++col) {
      const int before = moved.map[col][row], after = again.map[col][row];
      if (before == 0) {
        FUZZ_CHECK(after == ' ');
      } else if (box_drawing(before)) {
        FUZZ_CHECK(std::string_view("-|+/\\X").find(static_cast<char>(after)) !=
                   std::string_view::npos);
      } else {
        FUZZ_CHECK(after == before);
        continue;
      }
      changed = true;
    }
  }
  if (!changed) FUZZ_CHECK(again.occupied == moved.occupied);

  FUZZ_CHECK(traxelon::save_pair(page, "/out") == traxelon::PairWrite::kDone);
  Page loaded;
  traxelon::init_page(loaded);
  const traxelon::PairRead read = traxelon::read_pair(loaded, "/out");
  FUZZ_CHECK(read.text && read.data);
  FUZZ_CHECK(loaded.map == page.map && loaded.occupied == page.occupied);
  FUZZ_CHECK(disk.open_descriptors() == 0);
}
