// The texts of the three help pages, written through cprintf onto a cleared screen.
#pragma once

namespace traxelon {

extern const char page1[];
extern const char page2[];
extern const char page3[];

}  // namespace traxelon
