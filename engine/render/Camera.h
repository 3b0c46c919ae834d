#pragma once
// A camera component: it draws what its layers show, seen orthographically from
// its object's position, into its target picture or onto the screen. Cameras
// draw in order of depth, every frame, in the engine's render step.

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/render/RenderCamera.h"

namespace pulsereel {

inline std::array<EnumEntry<CameraClear>, 3> EnumEntries(CameraClear) {
    return {{{"SolidColor", CameraClear::SolidColor}, {"DepthOnly", CameraClear::DepthOnly}, {"Nothing", CameraClear::Nothing}}};
}

class Camera : public Behaviour {
public:
    RenderTargetPtr targetTexture;                   ///< off-screen picture; none draws onto the screen
    CameraClear clearFlags = CameraClear::SolidColor;  ///< default SolidColor
    Color backgroundColor = Color::Black();          ///< clear colour (default opaque black)
    float orthographicSize = 5.0f;                   ///< half the visible height, world units (default 5)
    float depth = 0.0f;                              ///< lower depths draw first (default 0)
    std::int32_t cullingMask = -1;                   ///< bit i: layer i is drawn (default all)

    /// What the renderer needs of this camera this frame.
    RenderCamera ToRenderCamera() const;
    static void Describe(FieldList<Camera>& f);
};

}  // namespace pulsereel
