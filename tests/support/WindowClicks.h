#pragma once
// A left click as a window reports it: the button going down, then up, at one window point.

#include <SDL.h>

#include <array>

namespace pulsereel::test {

inline std::array<SDL_Event, 2> LeftClickAt(int x, int y) {
    std::array<SDL_Event, 2> events{};
    events[0].type = SDL_MOUSEBUTTONDOWN;
    events[1].type = SDL_MOUSEBUTTONUP;
    for (SDL_Event& event : events) {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    return events;
}

}  // namespace pulsereel::test
