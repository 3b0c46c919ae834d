#pragma once
// One of the host's own screens (home, gallery, song picker, text input, player):
// it draws itself into the host canvas every frame and takes the user's input
// while it is the top screen. Screens are owned by HostScreens, which they reach
// to answer the module and to open or close screens.

#include <chrono>
#include <string>
#include <string_view>

#include "app/studio/DroppedFiles.h"
#include "app/studio/HostCanvas.h"

namespace pulsereel {

class HostScreens;

class HostScreen {
public:
    explicit HostScreen(HostScreens& screens) : screens_(screens) {}
    virtual ~HostScreen() = default;
    HostScreen(const HostScreen&) = delete;
    HostScreen& operator=(const HostScreen&) = delete;

    /// The screen's name, shown in its title bar.
    virtual std::string title() const = 0;
    /// What the user sees now, laid out in the canvas's units.
    virtual void Draw(HostCanvas& canvas) = 0;
    /// Escape or the back button: leave the screen the way its back button does.
    virtual void OnBack() = 0;
    /// Text the user typed (UTF-8, from the input method).
    virtual void OnText(std::string_view /*text*/) {}
    /// A key that edits (SDL key codes: Backspace, Return).
    virtual void OnKey(int /*key*/) {}
    /// The mouse wheel: positive moves the content down (towards its top).
    virtual void OnScroll(float /*units*/) {}
    /// Files dropped onto the window: by default refused with a message that says where they go.
    virtual void OnDrop(const DroppedFiles& files);

protected:
    /// The bar along the top: the back button and the screen's title; it takes the clicks
    /// over it, so content scrolled under it cannot be hit.
    void DrawTitleBar(HostCanvas& canvas);
    /// Shows `text` along the bottom for a few seconds (errors and confirmations).
    void Say(std::string text);
    void DrawMessage(HostCanvas& canvas);

    HostScreens& screens_;

private:
    std::string message_;
    std::chrono::steady_clock::time_point messageUntil_{};
};

/// Height of the title bar, layout units.
inline constexpr float kTitleBarHeight = 48.0f;

}  // namespace pulsereel
