// The menu bar (row 0) as tests click it and read it back, and the symbol most tests place.
#pragma once

#include <string>

namespace traxelon::testing {

// A cell of each zone of the menu bar.
constexpr int kSaveZone = 52, kLoadZone = 57, kQuitZone = 62, kHelpZone = 66;

// The menu bar from column 51 on: the four zones and the Pick flag.
inline const std::string kMenuWords = "Save Load Quit Help  Pick    ";
// The whole menu bar as its character codes, and as a UTF-8 terminal shows it.
inline const std::string kMenuBarCodes =
    "   R\x1a R\x19 C\x1a C\x19 D\x1a D\x19 T\x1a T\x18 T\x19 T\x1b I\x1a I\x19 L\x1a L\x19 "
    "O\x1a O\x1b " +
    kMenuWords;
inline const std::string kMenuBarShown =
    "   R→ R↓ C→ C↓ D→ D↓ T→ T↑ T↓ T← I→ I↓ L→ L↓ O→ O← " + kMenuWords;

// The horizontal resistor (the first symbol of the menu bar) as the picture shows it, from one
// cell right of its reference point.
inline const std::string kResistor = "+---\\/\\/\\---+";

}  // namespace traxelon::testing
