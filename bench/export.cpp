// Time of one export of a full page in every format, and of one import of its text. The page is
// examples/amplifier with every blank cell of the sheet filled, so that every cell holds a
// character: its symbols, wires and labels, and dots everywhere else. Each figure is the median
// of many runs.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "export/formats.h"
#include "files/output.h"
#include "files/schematic.h"
#include "import/drawing_import.h"
#include "timing.h"

using namespace traxelon;

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "examples/amplifier";
  const int runs = argc > 2 ? std::atoi(argv[2]) : 200;
  Page page;
  init_page(page);
  if (!read_pair(page, dir).text) {
    std::fprintf(stderr, "export bench: cannot read the pair in %s\n", dir.c_str());
    return 1;
  }
  for (int row = 1; row <= 24; ++row)
    for (int col = 0; col < 75; ++col)
      if (page.map[col][row] == ' ' || page.map[col][row] == 0) page.map[col][row] = '.';

  const struct {
    const char* name;
    ExportFormat format;
    SvgTheme theme;
  } formats[] = {{"text", ExportFormat::kText, SvgTheme::kPaper},
                 {"unicode", ExportFormat::kUnicode, SvgTheme::kPaper},
                 {"markdown", ExportFormat::kMarkdown, SvgTheme::kPaper},
                 {"svg", ExportFormat::kSvg, SvgTheme::kPaper},
                 {"svg --theme=screen", ExportFormat::kSvg, SvgTheme::kScreen}};
  size_t sink = 0;
  std::string text;
  for (const auto& f : formats) {
    std::string out;
    const double us = bench::median_time<std::micro>(
        runs, [&] { out = export_drawing(page, f.format, f.theme); });
    sink += out.size();
    if (f.format == ExportFormat::kText) text = out;
    std::printf("export %-19s %8.1f us  (%zu bytes)\n", f.name, us, out.size());
  }
  char name[] = "/tmp/traxelon-bench-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0 || write_output_file(name, text) != 0) return 1;
  Page imported;
  const double us =
      bench::median_time<std::micro>(runs, [&] { sink += import_drawing(name, imported).symbols; });
  std::printf("import of that text        %8.1f us  (%d symbols)\n", us,
              import_drawing(name, imported).symbols);
  std::remove(name);
  return sink == 0;
}
