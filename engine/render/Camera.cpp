/*
 * Turns a camera component into the plain RenderCamera the renderer takes, and lists its settings
 * as named fields for reflection.
 */
#include "engine/render/Camera.h"

#include "engine/core/Transform.h"
#include "engine/data/Assets.h"

namespace pulsereel {

RenderCamera Camera::ToRenderCamera() const {
    RenderCamera camera;
    camera.target = targetTexture;
    camera.clearFlags = clearFlags;
    camera.background = backgroundColor;
    const Vector3 position = transform().position();
    // The object's z is dropped; draw order comes from depth instead.
    camera.position = {position.x, position.y};
    camera.orthographicSize = orthographicSize;
    camera.depth = depth;
    // The default -1 converts to 0xFFFFFFFF, which keeps all 32 layer bits set.
    camera.cullingMask = static_cast<std::uint32_t>(cullingMask);
    return camera;
}

void Camera::Describe(FieldList<Camera>& f) {
    f.Field("targetTexture", &Camera::targetTexture);
    f.Field("clearFlags", &Camera::clearFlags);
    f.Field("backgroundColor", &Camera::backgroundColor);
    f.Field("orthographicSize", &Camera::orthographicSize);
    f.Field("depth", &Camera::depth);
    f.Field("cullingMask", &Camera::cullingMask);
}

}  // namespace pulsereel
