#pragma once
// A point light. In the 2D composition it shows as a soft additive glow of its
// colour, as bright as its intensity and as wide as its range, and lit
// materials ("Sprites/Lit") receive it as a point light.

#include "engine/render/Renderer.h"

namespace pulsereel {

class Light : public Renderer {
public:
    Color color = Color::White();  ///< straight alpha; default white
    float intensity = 1.0f;        ///< brightness factor, 0 dark; default 1
    float range = 5.0f;            ///< world units the light reaches (the glow's radius); default 5

    void AddToDrawList(DrawList& list, std::uint32_t order) override;
    static void Describe(FieldList<Light>& f);
};

}  // namespace pulsereel
