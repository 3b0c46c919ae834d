/*
 * Reads and changes the current engine's ScreenState, and announces each accepted resolution.
 */
#include "engine/core/Screen.h"

#include "engine/core/Engine.h"

namespace pulsereel {

int Screen::Width() { return Engine::Current().screen().width; }
int Screen::Height() { return Engine::Current().screen().height; }
bool Screen::FullScreen() { return Engine::Current().screen().fullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
    ScreenState& screen = Engine::Current().screen();
    // A size of zero or less is ignored as a whole, the full-screen flag included.
    if (width <= 0 || height <= 0) return;
    screen.width = width;
    screen.height = height;
    screen.fullScreen = fullScreen;
    // Raised after all three fields are stored, and also when the values are the same as before.
    screen.resolutionChanged.Raise(width, height);
}

int Screen::SleepTimeout() { return Engine::Current().screen().sleepTimeout; }
void Screen::SetSleepTimeout(int seconds) { Engine::Current().screen().sleepTimeout = seconds; }

}  // namespace pulsereel
