#pragma once
// The screen the app draws to: its size in pixels, full-screen flag and sleep
// timeout. Headless runs keep the values; the window follows them.

#include "engine/core/Notification.h"

namespace pulsereel {

struct ScreenState {
    static constexpr int kNeverSleep = -1;

    int width = 720;
    int height = 1280;
    bool fullScreen = false;
    int sleepTimeout = 0;  ///< seconds, or kNeverSleep
    Notification<int, int> resolutionChanged;
};

/// Static view of the current engine's screen.
class Screen {
public:
    static int Width();
    static int Height();
    static bool FullScreen();
    static void SetResolution(int width, int height, bool fullScreen);
    static int SleepTimeout();
    static void SetSleepTimeout(int seconds);
};

}  // namespace pulsereel
