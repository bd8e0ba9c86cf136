#pragma once

namespace lv {

// The program's layouts name Windows fonts ("MS Sans Serif", "Verdana"). Maps
// them to installed families of similar build and width, so texts keep about
// the space their layouts give them.
void installFontFallbacks();

} // namespace lv
