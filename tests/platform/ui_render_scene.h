// The UI scene the render tests draw, built in its own file: the element classes and the
// renderer's image type share a name, so one file cannot see both.
#pragma once

namespace lw::uitest {

// A 320 x 180 canvas over black: a red bar filled to half its width (x 20..300, y 20..60,
// so red up to x 160), a green disc filled a quarter turn clockwise from the top (centre
// 250, 120, size 60), and the white text "LEANWAY" at 40 units in x 10..200, y 100..170.
void BuildUiRenderScene();

// A 3 x 5 picture of three columns (red, green, blue), sides no power of two, stretched
// over the 320 x 180 canvas in x 10..310, y 40..140.
void BuildStripesScene();

}  // namespace lw::uitest
