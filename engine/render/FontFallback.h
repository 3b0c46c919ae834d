#pragma once
// Fonts for the letters a text's own font lacks (other scripts, emoji): the
// system's fonts (the Noto set on our machines), found through fontconfig by the
// code point they must draw and loaded once for the process.

#include "engine/render/Font.h"

namespace pulsereel {

/// A font that has a glyph for `codePoint`, preferring plain sans faces (colour
/// faces when `colour`: an emoji asked for in its picture form); null when no
/// installed font has one. The font lives as long as the process. Thread-safe.
Font* FallbackFont(char32_t codePoint, bool colour = false);

}  // namespace pulsereel
