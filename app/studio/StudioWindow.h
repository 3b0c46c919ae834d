#pragma once
// The studio's window: the module's 9:16 screen letterboxed in a resizable SDL
// window, drawn at the display's own pixel density, with the mouse and touch
// as the pointer, Escape and the mouse's back button as the back key, files
// dropped on it handed to the host, and closing the window as quitting. The engine's screen follows the window, so
// what the module lays out is always drawn pixel for pixel.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace pulsereel {

struct StudioWindowSettings {
    int width = 450;       ///< window points; default 450
    int height = 800;      ///< window points; default 800
    bool vsync = true;     ///< present at the display's rate (waiting for it when the display cannot); default true
    bool hidden = false;   ///< no window shown (tests); default false
};

/// Where the module's screen sits inside the window's drawable area, in pixels.
struct Letterbox {
    int x = 0, y = 0, width = 0, height = 0;
    /// The largest 9:16 box centred in `drawableWidth` x `drawableHeight`.
    static Letterbox Fit(int drawableWidth, int drawableHeight);
};

/// A picture of the host's own over the module's screen: while one is set, the
/// window shows it in the letterbox and gives it the user's input instead.
class WindowCover {
public:
    virtual ~WindowCover() = default;
    virtual const PixelBuffer& picture() const = 0;
    virtual void Click(Vector2 pixel) = 0;   ///< pixels of the picture, from its top left
    virtual void Scroll(float notches) = 0;  ///< positive: the wheel turned away from the user
    virtual void Text(std::string_view text) = 0;  ///< UTF-8 from the input method
    virtual void Key(int key) = 0;           ///< SDL key code of a key pressed (not Escape)
    virtual void Back() = 0;                 ///< Escape or the mouse's back button
};

class StudioWindow {
public:
    /// Opens the window; throws std::runtime_error with SDL's reason when there is no display.
    StudioWindow(Engine& engine, StudioWindowSettings settings = {});
    ~StudioWindow();
    StudioWindow(const StudioWindow&) = delete;
    StudioWindow& operator=(const StudioWindow&) = delete;

    /// Handles what the user did since the last call; false once the window was closed.
    bool PumpEvents();
    /// Shows the engine's last screen picture in the letterbox.
    void Present();
    /// Handles one event as the window would (also for tests, which push their own).
    void Handle(const SDL_Event& event);
    /// The window point over screen point (x, y) of the module: where a user clicks to hit it.
    std::pair<int, int> WindowPointOf(int screenX, int screenY) const;
    /// What the window shows for the engine's last screen picture, in drawable pixels.
    PixelBuffer Capture();
    const Letterbox& letterbox() const { return box_; }
    /// Shows `cover` instead of the module's screen from the next picture on; null: the module's.
    void SetCover(WindowCover* cover) { cover_ = cover; }
    /// Told of each back key that goes to the module's screen (a recording keeps it).
    void OnModuleBack(std::function<void()> told) { moduleBack_ = std::move(told); }
    /// Who gets the files of each drop onto the window (all files of one drop at once).
    void OnDrop(std::function<void(std::vector<std::filesystem::path>)> take) { takeDrop_ = std::move(take); }

private:
    void FitScreen();
    /// The letterboxed picture into the back buffer.
    void Draw();
    /// Where a window point falls inside the letterbox, 0..1 across and down; false outside.
    bool ToBox(int windowX, int windowY, Vector2& fraction) const;
    /// The module's screen point under a window point, or nothing outside the letterbox.
    bool ToScreen(int windowX, int windowY, Vector2& screen) const;
    /// A press, move and release at window points: clicks on a cover, taps and drags on the module's screen.
    void Press(int windowX, int windowY);
    void Move(int windowX, int windowY);
    void Release(int windowX, int windowY);
    void Back();
    void HandOverDrop();

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    float pixelsPerPoint_ = 1.0f;
    Letterbox box_;
    bool open_ = true;
    WindowCover* cover_ = nullptr;
    std::function<void(std::vector<std::filesystem::path>)> takeDrop_;
    std::function<void()> moduleBack_;
    std::vector<std::filesystem::path> dropping_;  // the files of a drop that has not completed
    bool inDrop_ = false;
    std::uint64_t paceTicks_ = 0;    // performance-counter ticks per display frame, without vsync; 0 with it
    std::uint64_t nextPresent_ = 0;  // when the next picture is due, in those ticks
};

}  // namespace pulsereel
