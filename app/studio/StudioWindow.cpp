/*
 * Shows a finished picture in a resizable window, scaled into a centred 9:16 box between black
 * bars, and turns SDL's events into input for whatever that picture belongs to. `cover_` decides
 * both ends: while it is set, its picture is drawn and input goes to it, otherwise the module's
 * screen is drawn and PointerInput is fed. FitScreen sets `box_` and `pixelsPerPoint_`, which the
 * drawing and the pointer mapping share, so a click lands on what is seen under it. A turn of the
 * loop is PumpEvents, which passes the queue through Handle, and later Present, which draws and,
 * without vertical sync, waits.
 */
#include "app/studio/StudioWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/render/RenderRuntime.h"
#include "engine/ui/PointerInput.h"

namespace pulsereel {

namespace {

constexpr int kAspectWidth = 9;
constexpr int kAspectHeight = 16;
/// Wheel notches to canvas units: one notch scrolls about a list button.
constexpr float kScrollPerNotch = 60.0f;

/// The display rate assumed when the display does not say.
constexpr int kFallbackRefreshRate = 60;

// Reads SDL's last error when called, so call it right after the failure it reports.
std::runtime_error SdlError(const std::string& what) { return std::runtime_error(what + ": " + SDL_GetError()); }

/// True for an OpenGL renderer whose driver is a CPU rasteriser (a virtual display's).
bool DrawsOnTheCpu(SDL_Renderer* renderer) {
    // The driver's name comes from OpenGL itself, which needs the renderer's context current, as
    // it is just after creation. Whatever cannot be found out counts as false, and the renderer is
    // kept.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strstr(info.name, "opengl") == nullptr) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const char* name = getString != nullptr ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    return name != nullptr && (std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr);
}

}  // namespace

// The height is the smaller of what is there and what the width allows; the width follows from it.
// 1920x1080 gives height min(1080, 3413) = 1080, width 607 and x 656; 1080x2400 gives 1080x1920
// with y 240. Neither side drops below 1, because ToBox divides by both.
Letterbox Letterbox::Fit(int drawableWidth, int drawableHeight) {
    Letterbox box;
    box.height = std::max(1, std::min(drawableHeight, drawableWidth * kAspectHeight / kAspectWidth));
    box.width = std::max(1, box.height * kAspectWidth / kAspectHeight);
    box.x = (drawableWidth - box.width) / 2;
    box.y = (drawableHeight - box.height) / 2;
    return box;
}

// The destructor does not run when a constructor throws, so each failure below undoes by hand what
// was already opened.
StudioWindow::StudioWindow(Engine& engine, StudioWindowSettings settings) : engine_(engine) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw SdlError("cannot open a window");
    // Touch is handled as touch; the mouse events SDL would make from it are dropped below.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // With high DPI allowed, the drawable may have more pixels than the window has points;
    // FitScreen measures the ratio.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow("Pulsereel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (window_ == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw SdlError("cannot open a window");
    }
    SDL_SetWindowMinimumSize(window_, 90, 160);
    const Uint32 vsync = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (renderer_ != nullptr && DrawsOnTheCpu(renderer_)) {
        // A GL that renders on the CPU costs more than SDL's own copy of our finished picture.
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    // SDL would otherwise hand the software renderer's finished frame to a GL renderer of its
    // own to reach the window, on that same CPU rasteriser: a second full-screen draw every frame
    // on two threads, where X's shared memory takes the frame as one copy.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Reached both when no accelerated renderer could be made and when one was given up for
    // drawing on the CPU.
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw SdlError("cannot draw into the window");
    }
    // SDL reads this hint when a texture is created, so it must be set before the first Draw.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Zeroed, so a failed query reads as no vertical sync and the loop is still paced.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    if (settings.vsync && (info.flags & SDL_RENDERER_PRESENTVSYNC) == 0) {
        // No vertical sync to wait for: the loop is held to the display's rate instead.
        SDL_DisplayMode mode{};
        const int rate = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0
                             ? mode.refresh_rate
                             : kFallbackRefreshRate;
        // Performance-counter ticks per frame: a counter of 1,000,000,000 a second at 60 Hz gives
        // 16,666,666. Present does not wait while this is 0.
        paceTicks_ = SDL_GetPerformanceFrequency() / static_cast<Uint64>(rate);
    }
    // Gives the engine its screen size before the first frame and the first pointer event.
    FitScreen();
}

StudioWindow::~StudioWindow() {
    // The texture goes first: destroying the renderer frees its textures too, and freeing this one
    // afterwards would be a second time.
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void StudioWindow::FitScreen() {
    int drawableWidth = 0, drawableHeight = 0, pointsWidth = 0, pointsHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &drawableWidth, &drawableHeight);
    SDL_GetWindowSize(window_, &pointsWidth, &pointsHeight);
    pixelsPerPoint_ = pointsWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(pointsWidth) : 1.0f;
    // Set before the early return below, since the box can move without changing size: widening
    // 1920x1080 to 2000x1080 keeps it 607x1080 but shifts x from 656 to 696.
    box_ = Letterbox::Fit(drawableWidth, drawableHeight);
    ScreenState& screen = engine_.screen();
    // Listeners hear only of real changes. The comparison is with the engine's current size, so a
    // size the module chose itself gives way to the box's at the next fit.
    if (screen.width == box_.width && screen.height == box_.height) return;
    screen.width = box_.width;
    screen.height = box_.height;
    screen.resolutionChanged.Raise(box_.width, box_.height);
}

bool StudioWindow::PumpEvents() {
    // The whole queue is drained even after a close event, and the answer is given once at the
    // end.
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Handle(event);
    return open_;
}

// Maps window points to a fraction of the box, from 0 up to but not including 1. At 2 pixels per
// point with the box at x 100 and 900 wide, 275 becomes (550 - 100) / 900 = 0.5. On the bars it
// returns false and leaves `fraction` alone.
bool StudioWindow::ToBox(int windowX, int windowY, Vector2& fraction) const {
    const float x = (static_cast<float>(windowX) * pixelsPerPoint_ - static_cast<float>(box_.x)) / static_cast<float>(box_.width);
    const float y = (static_cast<float>(windowY) * pixelsPerPoint_ - static_cast<float>(box_.y)) / static_cast<float>(box_.height);
    if (x < 0 || x >= 1 || y < 0 || y >= 1) return false;
    fraction = {x, y};
    return true;
}

bool StudioWindow::ToScreen(int windowX, int windowY, Vector2& screen) const {
    // The module may have asked for another screen size than the letterbox; the picture is scaled to fit.
    Vector2 fraction;
    if (!ToBox(windowX, windowY, fraction)) return false;
    screen = {fraction.x * static_cast<float>(engine_.screen().width), fraction.y * static_cast<float>(engine_.screen().height)};
    return true;
}

// A cover takes the press as a whole click, in the pixels of its own picture, whose size may
// differ from the engine's screen. Presses on the bars are dropped.
void StudioWindow::Press(int windowX, int windowY) {
    Vector2 point;
    if (cover_ != nullptr) {
        const PixelBuffer& picture = cover_->picture();
        if (ToBox(windowX, windowY, point))
            cover_->Click({point.x * static_cast<float>(picture.width), point.y * static_cast<float>(picture.height)});
    } else if (ToScreen(windowX, windowY, point)) {
        PointerInput::Current().Press(point);
    }
}

// A cover has already had its click on the press, so only the module follows drags.
void StudioWindow::Move(int windowX, int windowY) {
    Vector2 point;
    if (cover_ == nullptr && ToScreen(windowX, windowY, point)) PointerInput::Current().Move(point);
}

void StudioWindow::Release(int windowX, int windowY) {
    Vector2 point;
    if (cover_ == nullptr && ToScreen(windowX, windowY, point)) PointerInput::Current().Release(point);
}

// The callback runs only for a Back that reached the module, not for one a cover took; the studio
// records it from there.
void StudioWindow::Back() {
    if (cover_ != nullptr) {
        cover_->Back();
        return;
    }
    PointerInput::Current().PressBack();
    if (moduleBack_) moduleBack_();
}

// The way back from ToScreen. The added half aims at the pixel's centre, so cutting to whole
// points does not slip to the pixel before: with the box at x 656, both 607 wide and one pixel per
// point, screen x 0 gives 656.5, then 656, which maps back to 0.
std::pair<int, int> StudioWindow::WindowPointOf(int screenX, int screenY) const {
    const float x = static_cast<float>(box_.x) + (static_cast<float>(screenX) + 0.5f) * static_cast<float>(box_.width) /
                                                     static_cast<float>(engine_.screen().width);
    const float y = static_cast<float>(box_.y) + (static_cast<float>(screenY) + 0.5f) * static_cast<float>(box_.height) /
                                                     static_cast<float>(engine_.screen().height);
    return {static_cast<int>(x / pixelsPerPoint_), static_cast<int>(y / pixelsPerPoint_)};
}

void StudioWindow::Handle(const SDL_Event& event) {
    PointerInput& pointer = PointerInput::Current();
    Vector2 screen;
    switch (event.type) {
        case SDL_QUIT:
            open_ = false;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: open_ = false; break;
                // SDL sends this for every size change, whether by the user or by a call, so one
                // case is enough.
                case SDL_WINDOWEVENT_SIZE_CHANGED: FitScreen(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: engine_.SetApplicationFocused(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: engine_.SetApplicationFocused(false); break;
                case SDL_WINDOWEVENT_MINIMIZED: engine_.SetApplicationPaused(true); break;
                case SDL_WINDOWEVENT_RESTORED: engine_.SetApplicationPaused(false); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
            // Tested before the cover's keys, so a cover hears of Escape through Back and not
            // through Key.
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
                Back();
            else if (cover_ != nullptr)
                cover_->Key(event.key.keysym.sym);
            break;
        case SDL_TEXTINPUT:
            if (cover_ != nullptr) cover_->Text(event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Finger events below already deliver this touch; handling its mouse twin too would
            // press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            if (event.button.button == SDL_BUTTON_X1) {
                Back();
            } else if (event.button.button == SDL_BUTTON_LEFT) {
                Press(event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only with the left button held, so plain hovering is not passed on.
            if (event.motion.which != SDL_TOUCH_MOUSEID && (event.motion.state & SDL_BUTTON_LMASK) != 0)
                Move(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                Release(event.button.x, event.button.y);
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            // The module scrolls what lies under the pointer, so the position is asked for here; a
            // cover gets just the notches.
            SDL_GetMouseState(&x, &y);
            if (cover_ != nullptr)
                cover_->Scroll(static_cast<float>(event.wheel.y));
            else if (ToScreen(x, y, screen))
                pointer.Scroll(screen, {-static_cast<float>(event.wheel.x) * kScrollPerNotch, static_cast<float>(event.wheel.y) * kScrollPerNotch});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window. Scaled to points they can
            // share the mouse's path: 0.5 in a window 450 wide is 225.
            int width = 0, height = 0;
            SDL_GetWindowSize(window_, &width, &height);
            const int x = static_cast<int>(event.tfinger.x * static_cast<float>(width));
            const int y = static_cast<int>(event.tfinger.y * static_cast<float>(height));
            if (event.type == SDL_FINGERDOWN) Press(x, y);
            else if (event.type == SDL_FINGERMOTION) Move(x, y);
            else Release(x, y);
            break;
        }
        case SDL_DROPBEGIN:
            // Files are gathered until the drop completes, so several dropped together arrive as
            // one list.
            inDrop_ = true;
            dropping_.clear();
            break;
        case SDL_DROPFILE:
            if (event.drop.file != nullptr) {
                dropping_.emplace_back(event.drop.file);
                SDL_free(event.drop.file);  // the event's owner frees it, SDL says
            }
            // Without a drop's begin and end (older systems) each file is a drop of its own.
            if (!inDrop_) HandOverDrop();
            break;
        case SDL_DROPCOMPLETE:
            inDrop_ = false;
            HandOverDrop();
            break;
        default:
            break;
    }
}

void StudioWindow::HandOverDrop() {
    // The list is emptied before the callback runs, so the next drop starts clean even when no one
    // takes this one. A drop without files calls nothing.
    std::vector<std::filesystem::path> files = std::exchange(dropping_, {});
    if (!files.empty() && takeDrop_) takeDrop_(std::move(files));
}

void StudioWindow::Draw() {
    const PixelBuffer& picture = cover_ != nullptr ? cover_->picture() : RenderRuntime::Current().device().Screen().pixels();
    // A cover and the module may have pictures of different sizes, so switching between them can
    // remake the texture. A failed creation leaves it null and is tried again at the next draw;
    // until then the window is black.
    if (texture_ == nullptr || textureWidth_ != picture.width || textureHeight_ != picture.height) {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        // The screen picture is opaque, so its premultiplied bytes show as they are.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, picture.width, picture.height);
        textureWidth_ = picture.width;
        textureHeight_ = picture.height;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_ != nullptr) {
        // The pitch is in bytes, four to a pixel with no padding between rows.
        SDL_UpdateTexture(texture_, nullptr, picture.rgba.data(), picture.width * 4);
        const SDL_Rect target{box_.x, box_.y, box_.width, box_.height};
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
}

void StudioWindow::Present() {
    Draw();
    SDL_RenderPresent(renderer_);
    if (paceTicks_ == 0) return;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now < nextPresent_) {
        // Rounded down to whole milliseconds: 5.7 ms left sleeps for 5.
        SDL_Delay(static_cast<Uint32>((nextPresent_ - now) * 1000 / SDL_GetPerformanceFrequency()));
        // Counted from the due time and not from now, so the rounding and the sleep's own error do
        // not add up over frames.
        nextPresent_ += paceTicks_;
    } else {
        nextPresent_ = now + paceTicks_;  // late: the next frame is due a whole frame from now
    }
}

// Draws again before reading, since a renderer's back buffer is not dependable after a present.
// The result has the drawable's size, bars included, and nothing is shown by it.
PixelBuffer StudioWindow::Capture() {
    Draw();
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    PixelBuffer picture(width, height);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, picture.rgba.data(), width * 4);
    return picture;
}

}  // namespace pulsereel
