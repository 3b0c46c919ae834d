#pragma once
// Drives a studio as a user would, for the window tests: turns of its loop,
// clicks where the window shows a host screen's button or a module's control,
// typed text, and screenshots kept when PULSEREEL_SCREENSHOTS names a folder.
// Also the material a studio test picks from: a photo and a short kick song.

#include <SDL.h>

#include <functional>
#include <string>
#include <string_view>

#include "app/studio/Studio.h"
#include "tests/support/TempDir.h"

namespace pulsereel::test {

/// Seconds of the fixture's kick song.
inline constexpr double kStudioSongSeconds = 2.0;

/// Writes pictures/photo.jpg and music/kicks.wav under `folder`, makes its videos
/// folder, and returns options that open the gallery and the song picker there.
StudioOptions WriteStudioMaterial(const TempDir& folder);

class StudioDriver {
public:
    explicit StudioDriver(Studio& studio) : studio_(studio) {}

    /// Turns of the loop until `done`, a millisecond apart so file workers finish; false after `turns`.
    bool StepUntil(const std::function<bool()>& done, int turns);
    void Steps(int turns);
    /// Turns of the loop until `done`; false after `seconds` of wall time (a realtime engine's waits are the wall's).
    bool StepFor(const std::function<bool()>& done, double seconds);
    bool OnHostScreen(std::string_view title) const;
    /// A left click at a window point, then two turns.
    void PressAt(int x, int y);
    /// A click where the window shows the host screen's button or tile of that name; false when none shows.
    bool ClickHost(const std::string& name);
    /// A click where the window shows the module's control at `path`; false when it is not on the screen.
    bool ClickModule(const std::string& path);
    void Type(const char* text);
    void Push(SDL_Event event);
    /// What the window shows, also kept as studio_NAME.png in $PULSEREEL_SCREENSHOTS.
    PixelBuffer Shot(const std::string& name);

    /// From the launch to the editor on the fixture's photo and song, by clicks on the home screen.
    bool ToEditorWithPhotoAndSong(const TempDir& folder);
    /// From the editor, the export at 360 until the player has the file; false when it does not come.
    bool ExportAt360();

private:
    Studio& studio_;
};

}  // namespace pulsereel::test
