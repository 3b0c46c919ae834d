#pragma once
// What a camera is to the renderer: where it draws, what it clears, what part of
// the world it sees (orthographic) and which layers. Cameras render in depth order.

#include <cstdint>

#include "engine/render/RenderMath.h"
#include "engine/render/RenderTarget.h"

namespace pulsereel {

enum class CameraClear {
    SolidColor,  ///< fill the target with the background colour first
    DepthOnly,   ///< keep the colour; draw over what is there
    Nothing,     ///< keep everything
};

struct RenderCamera {
    RenderTargetPtr target;                        ///< off-screen picture; null draws to the device's screen
    CameraClear clearFlags = CameraClear::SolidColor;  ///< default SolidColor
    Color background{0.0f, 0.0f, 0.0f, 1.0f};       ///< clear colour, straight alpha; default opaque black
    Vector2 position;                               ///< world point at the picture's centre; default (0, 0)
    float orthographicSize = 5.0f;                 ///< half the visible height in world units; default 5
    float depth = 0.0f;                            ///< lower depths render first; default 0
    std::uint32_t cullingMask = 0xFFFFFFFFu;       ///< bit i set: layer i is drawn; default all
};

}  // namespace pulsereel
