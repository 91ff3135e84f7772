#include "page/page.h"

#include "display/menu_bar.h"

namespace traxelon {

void init_page(Page& page) {
  page = Page{};
  for (auto& column : page.map) column.fill(32);
  page.occupied.fill(kNoAnchor);
  // The menu bar offers records 0..15 at cells 3, 6, ..., 48 of row 0.
  for (int i = 0; i < menu_bar::kSymbols; ++i)
    page.occupied[menu_bar::symbol_cell(i)] = static_cast<int16_t>(i);
}

}  // namespace traxelon
