#pragma once
// A shader of the software renderer: how a source colour is computed (the colour
// operation) and how it lands on the picture (the blend mode). Shaders are found
// by name in a ShaderRegistry; materials point at one.
//
// Colours are premultiplied by alpha throughout (see Texture.h). With S the
// shaded source and D the destination:
//   Alpha:        D = S + D * (1 - S.a)
//   Additive:     D.rgb = D.rgb + S.rgb           (D.a kept: light adds, covers nothing)
//   SoftAdditive: D.rgb = D.rgb + S.rgb * (1 - D.rgb)   (D.a kept)

#include <string>

namespace pulsereel {

enum class BlendMode { Alpha, Additive, SoftAdditive };

enum class ColorOp {
    Tint,          ///< texture * vertex colour * material "_Color"
    ParticleTint,  ///< texture * vertex colour * 2 * material "_TintColor" (grey 0.5 leaves it unchanged)
    Grayscale,     ///< Tint, then toward grey by material "_EffectAmount" (0 colour .. 1 grey)
    Lit,           ///< Tint, times the draw list's ambient plus its point lights
};

struct Shader {
    std::string name;                    ///< lookup name, e.g. "Sprites/Default"
    BlendMode blend = BlendMode::Alpha;  ///< default Alpha
    ColorOp op = ColorOp::Tint;          ///< default Tint
};

}  // namespace pulsereel
