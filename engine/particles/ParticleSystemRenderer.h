#pragma once
// Draws the particles of the ParticleSystem on its object: one quad each, facing
// the view (billboard) or stretched along its motion, textured by the material's
// "_MainTex" (a sprite-sheet frame when the system animates one) and coloured by
// the particle's colour; the material's "_TintColor" tints them all (its own
// instance, material(), is what colour effects change).
//
// Sizes scale with the object's world scale in either simulation space (a
// template scaled to fit the picture scales its particles too).
//
// The minimum and maximum particle size are fractions of the view height of the
// camera that sees the renderer's layer, so tiny or distant particles stay
// visible and huge ones do not cover the picture.

#include <array>

#include "engine/core/Handle.h"
#include "engine/render/Renderer.h"

namespace pulsereel {

class Camera;
class ParticleSystem;

enum class ParticleRenderMode { Billboard, Stretch };

inline std::array<EnumEntry<ParticleRenderMode>, 2> EnumEntries(ParticleRenderMode) {
    return {{{"Billboard", ParticleRenderMode::Billboard}, {"Stretch", ParticleRenderMode::Stretch}}};
}

class ParticleSystemRenderer : public Renderer {
public:
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;  ///< default Billboard
    float lengthScale = 2.0f;       ///< stretched length, times the particle size; default 2
    float velocityScale = 0.0f;     ///< stretched length added per unit of speed (seconds); default 0
    float minParticleSize = 0.0f;   ///< smallest drawn size, fraction of the view height; default 0
    float maxParticleSize = 0.5f;   ///< largest drawn size, fraction of the view height; default 0.5

    void AddToDrawList(DrawList& list, std::uint32_t order) override;
    /// World units of the view height the size limits are fractions of: that of the
    /// first enabled camera seeing this object's layer (10 without one, a camera's default).
    float ViewHeight();

    static void Describe(FieldList<ParticleSystemRenderer>& f);

private:
    Handle<ParticleSystem> system_;
    Handle<Camera> camera_;
};

}  // namespace pulsereel
