#pragma once
// Drives a screen as a person does and reads back what it shows: taps land at
// the on-screen centre of a control named by its scene path (through the
// engine's pointer input, so whatever covers the control gets the tap), and
// the last rendered screen picture is read inside a control's rectangle.

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace pulsereel::test {

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< screen pixels, y down, half-open
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

class ScreenProbe {
public:
    /// A tap on the control at `path`; false (with the reason logged) when there is
    /// no such active control or nothing under its centre took the tap.
    static bool Tap(std::string_view path);
    /// A tap at the on-screen centre of `object` (for objects made at run time, whose
    /// paths repeat); false when it is off screen or nothing there took the tap.
    static bool Tap(GameObject& object);
    /// Where the layout puts the control now, clipped to the screen; empty when it is
    /// inactive, missing or off screen.
    static PixelRect ScreenRectOf(std::string_view path);
    static PixelRect ScreenRectOf(GameObject& object);
    /// The control is active and at least partly on the screen.
    static bool OnScreen(std::string_view path);
    /// Mean brightness 0..1 of the last rendered screen inside the rectangle.
    static float MeanLuma(const PixelRect& rect);
    /// Mean colour of the last rendered screen inside the rectangle.
    static Color MeanColour(const PixelRect& rect);
    /// How much two same-sized screen rectangles differ, 0..1 mean per channel, between
    /// this picture and an earlier copy.
    static float Difference(const PixelBuffer& earlier, const PixelRect& rect);
    /// The last rendered screen picture.
    static const PixelBuffer& Screen();
};

}  // namespace pulsereel::test
