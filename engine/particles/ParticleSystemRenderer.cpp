/*
 * Turns the live particles of the system on the same object into quads for the draw list.
 * AddToDrawList finds that system, derives scale, angle and size limits from the object's
 * transform and ViewHeight, then refills one QuadItem for each particle it draws. ViewHeight
 * remembers its camera between calls and searches again only when that camera no longer sees the
 * layer.
 */
#include "engine/particles/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"

namespace pulsereel {
namespace {

constexpr float kDefaultViewHeight = 10.0f;  // a camera's default orthographic size, doubled
// Tiles along a sprite sheet's side at most: more than any sheet has, and the
// frame count stays far inside 32 bits.
constexpr int kMaxSheetTiles = 1024;

// The culling mask holds one bit per layer; `& 31` keeps the shift inside 32 bits.
bool Sees(const Camera& camera, int layer) {
    return camera.isActiveAndEnabled() && (static_cast<std::uint32_t>(camera.cullingMask) >> (layer & 31) & 1u) != 0;
}

/// The sprite-sheet tile `frame` of a texture, in reported pixels.
RectF Tile(const Texture& texture, int tilesX, int tilesY, std::uint32_t frame) {
    // The modulo wraps any frame into the sheet, counted row by row: with 4 x 2 tiles, frame 13
    // becomes index 5, so column 1, row 1. Both tile counts must be positive, which the caller
    // checks.
    const std::uint32_t count = static_cast<std::uint32_t>(tilesX) * static_cast<std::uint32_t>(tilesY);
    const auto index = static_cast<int>(frame % count);
    const float w = static_cast<float>(texture.width()) / static_cast<float>(tilesX);
    const float h = static_cast<float>(texture.height()) / static_cast<float>(tilesY);
    const auto column = static_cast<float>(index % tilesX), row = static_cast<float>(index / tilesX);
    return {column * w, row * h, (column + 1.0f) * w, (row + 1.0f) * h};
}

}  // namespace

float ParticleSystemRenderer::ViewHeight() {
    const int layer = gameObject().layer;
    if (!camera_ || !Sees(*camera_, layer)) {
        camera_ = {};
        // The lowest depth wins, and the strict comparison leaves a tie with the camera found
        // first.
        for (const Handle<Camera>& camera : FindObjectsOfType<Camera>())
            if (Sees(*camera, layer) && (!camera_ || camera->depth < camera_->depth)) camera_ = camera;
    }
    return camera_ ? 2.0f * camera_->orthographicSize : kDefaultViewHeight;
}

void ParticleSystemRenderer::AddToDrawList(DrawList& list, std::uint32_t order) {
    if (!system_) system_ = GetComponent<ParticleSystem>();
    if (!system_ || system_->particleCount() == 0) return;
    const ParticleSystem& system = *system_;

    // World-space particles already hold world positions, so they get the identity.
    const Affine2D toWorld = system.main.simulationSpace == SimulationSpace::Local ? WorldAffine(transform()) : Affine2D{};
    const Affine2D objectAffine = WorldAffine(transform());
    // The root of the determinant is one uniform scale for both axes: 2 by 8 gives 4. A mirrored
    // object has a negative determinant, hence the fabs.
    const float objectScale = std::sqrt(std::fabs(objectAffine.Determinant()));
    // Read from toWorld, so the object's rotation turns the quads only in local simulation.
    const float objectAngle = std::atan2(toWorld.d, toWorld.a) * Mathf::kRad2Deg;
    const float viewHeight = ViewHeight();
    const float smallest = std::max(minParticleSize, 0.0f) * viewHeight;
    // A minimum above the maximum wins: 0.6 and 0.5 make both limits 0.6.
    const float largest = std::max(maxParticleSize, minParticleSize) * viewHeight;

    const Material* material = drawMaterial();
    const Texture* texture = material ? material->GetTexture("_MainTex").get() : nullptr;
    const auto& sheet = system.textureSheetAnimation;
    const bool animated = sheet.enabled && texture && sheet.numTilesX > 0 && sheet.numTilesY > 0;
    const int tilesX = std::min(sheet.numTilesX, kMaxSheetTiles), tilesY = std::min(sheet.numTilesY, kMaxSheetTiles);
    const auto tiles = static_cast<float>(tilesX) * static_cast<float>(tilesY);

    QuadItem item;
    static_cast<DrawOrder&>(item) = Order(order);
    item.material = material;
    item.rect = {-0.5f, -0.5f, 0.5f, 0.5f};
    for (const Particle& p : system.particles()) {
        const Vector3 size3 = system.CurrentSize(p);
        float sx = std::fabs(size3.x) * objectScale, sy = std::fabs(size3.y) * objectScale;
        const float extent = std::max(sx, sy);
        // Both sides grow by one factor to keep their ratio: 0.1 x 0.05 with a smallest of 0.2
        // becomes 0.2 x 0.1. A zero-sized particle has no ratio and becomes a square.
        if (extent < smallest) {
            const float grow = extent > 0.0f ? smallest / extent : 0.0f;
            sx = extent > 0.0f ? sx * grow : smallest;
            sy = extent > 0.0f ? sy * grow : smallest;
        } else if (extent > largest) {
            sx *= largest / extent;
            sy *= largest / extent;
        }
        // Zero sizes get here when the minimum is 0; the negated test drops NaN too.
        if (!(sx > 0.0f && sy > 0.0f)) continue;

        const Vector2 center = toWorld.Apply({p.position.x, p.position.y});
        if (renderMode == ParticleRenderMode::Stretch) {
            // Velocity is a direction, so only the linear part of the transform applies, without
            // the translation.
            const Vector2 v{toWorld.a * p.velocity.x + toWorld.b * p.velocity.y, toWorld.d * p.velocity.x + toWorld.e * p.velocity.y};
            const float speed = std::sqrt(v.x * v.x + v.y * v.y);
            // A particle at rest has no direction and points up, which also avoids dividing by
            // zero.
            const Vector2 along = speed > 1e-6f ? Vector2{v.x / speed, v.y / speed} : Vector2{0.0f, 1.0f};
            const float length = sy * lengthScale + speed * velocityScale;
            // Texture up along the motion, its width across it.
            item.transform = {along.y * sx, along.x * length, center.x, -along.x * sx, along.y * length, center.y};
        } else {
            const float angle = p.rotation + objectAngle;
            item.transform = angle == 0.0f ? Affine2D{sx, 0.0f, center.x, 0.0f, sy, center.y}
                                           : Affine2D::TRS(center, angle, {sx, sy});
        }
        item.color = system.CurrentColor(p);
        if (animated) {
            const float progress = p.NormalizedAge() * sheet.cycleCount;
            // The fraction of the current cycle picks the tile: age 0.6 over 2 cycles is 1.2, so
            // 0.2 of 8 tiles is step 1. The min keeps rounding from reaching one tile too many.
            const auto step = static_cast<std::uint32_t>(std::min((progress - std::floor(progress)) * tiles, tiles - 1.0f));
            item.texRect = Tile(*texture, tilesX, tilesY, p.frame + step);
        }
        list.Add(item);
    }
}

void ParticleSystemRenderer::Describe(FieldList<ParticleSystemRenderer>& f) {
    f.Inherit<Renderer>();
    f.Field("renderMode", &ParticleSystemRenderer::renderMode);
    f.Field("lengthScale", &ParticleSystemRenderer::lengthScale);
    f.Field("velocityScale", &ParticleSystemRenderer::velocityScale);
    f.Field("minParticleSize", &ParticleSystemRenderer::minParticleSize);
    f.Field("maxParticleSize", &ParticleSystemRenderer::maxParticleSize);
}

}  // namespace pulsereel
