#include "app/studio/StudioWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/render/RenderRuntime.h"
#include "engine/ui/PointerInput.h"

namespace pulsereel {

namespace {

constexpr int kAspectWidth = 9;
constexpr int kAspectHeight = 16;
/// Wheel notches to canvas units: one notch scrolls about a list button.
constexpr float kScrollPerNotch = 60.0f;

std::runtime_error SdlError(const std::string& what) { return std::runtime_error(what + ": " + SDL_GetError()); }

}  // namespace

Letterbox Letterbox::Fit(int drawableWidth, int drawableHeight) {
    Letterbox box;
    box.height = std::max(1, std::min(drawableHeight, drawableWidth * kAspectHeight / kAspectWidth));
    box.width = std::max(1, box.height * kAspectWidth / kAspectHeight);
    box.x = (drawableWidth - box.width) / 2;
    box.y = (drawableHeight - box.height) / 2;
    return box;
}

StudioWindow::StudioWindow(Engine& engine, StudioWindowSettings settings) : engine_(engine) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw SdlError("cannot open a window");
    // Touch is handled as touch; the mouse events SDL would make from it are dropped below.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow("Pulsereel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (window_ == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw SdlError("cannot open a window");
    }
    SDL_SetWindowMinimumSize(window_, 90, 160);
    const Uint32 vsync = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw SdlError("cannot draw into the window");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    FitScreen();
}

StudioWindow::~StudioWindow() {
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
    box_ = Letterbox::Fit(drawableWidth, drawableHeight);
    ScreenState& screen = engine_.screen();
    if (screen.width == box_.width && screen.height == box_.height) return;
    screen.width = box_.width;
    screen.height = box_.height;
    screen.resolutionChanged.Raise(box_.width, box_.height);
}

bool StudioWindow::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Handle(event);
    return open_;
}

bool StudioWindow::ToScreen(int windowX, int windowY, Vector2& screen) const {
    // The module may have asked for another screen size than the letterbox; the picture is scaled to fit.
    const float x = (static_cast<float>(windowX) * pixelsPerPoint_ - static_cast<float>(box_.x)) / static_cast<float>(box_.width);
    const float y = (static_cast<float>(windowY) * pixelsPerPoint_ - static_cast<float>(box_.y)) / static_cast<float>(box_.height);
    if (x < 0 || x >= 1 || y < 0 || y >= 1) return false;
    screen = {x * static_cast<float>(engine_.screen().width), y * static_cast<float>(engine_.screen().height)};
    return true;
}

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
                case SDL_WINDOWEVENT_SIZE_CHANGED: FitScreen(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: engine_.SetApplicationFocused(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: engine_.SetApplicationFocused(false); break;
                case SDL_WINDOWEVENT_MINIMIZED: engine_.SetApplicationPaused(true); break;
                case SDL_WINDOWEVENT_RESTORED: engine_.SetApplicationPaused(false); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) pointer.PressBack();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            if (event.button.button == SDL_BUTTON_X1) {
                pointer.PressBack();
            } else if (event.button.button == SDL_BUTTON_LEFT && ToScreen(event.button.x, event.button.y, screen)) {
                pointer.Press(screen);
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && (event.motion.state & SDL_BUTTON_LMASK) != 0 &&
                ToScreen(event.motion.x, event.motion.y, screen))
                pointer.Move(screen);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                ToScreen(event.button.x, event.button.y, screen))
                pointer.Release(screen);
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            if (ToScreen(x, y, screen))
                pointer.Scroll(screen, {-static_cast<float>(event.wheel.x) * kScrollPerNotch, static_cast<float>(event.wheel.y) * kScrollPerNotch});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int width = 0, height = 0;
            SDL_GetWindowSize(window_, &width, &height);
            if (!ToScreen(static_cast<int>(event.tfinger.x * static_cast<float>(width)),
                          static_cast<int>(event.tfinger.y * static_cast<float>(height)), screen))
                break;
            if (event.type == SDL_FINGERDOWN) pointer.Press(screen);
            else if (event.type == SDL_FINGERMOTION) pointer.Move(screen);
            else pointer.Release(screen);
            break;
        }
        default:
            break;
    }
}

void StudioWindow::Draw() {
    const PixelBuffer& picture = RenderRuntime::Current().device().Screen().pixels();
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
        SDL_UpdateTexture(texture_, nullptr, picture.rgba.data(), picture.width * 4);
        const SDL_Rect target{box_.x, box_.y, box_.width, box_.height};
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
}

void StudioWindow::Present() {
    Draw();
    SDL_RenderPresent(renderer_);
}

PixelBuffer StudioWindow::Capture() {
    Draw();
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    PixelBuffer picture(width, height);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, picture.rgba.data(), width * 4);
    return picture;
}

}  // namespace pulsereel
