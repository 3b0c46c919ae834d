/*
 * Picks a system font for a code point by asking fontconfig for candidates in order of preference
 * and taking the first whose loaded face has the glyph. One process-wide store holds the loaded
 * fonts and the answers already found. FallbackFont holds its mutex from lookup to insertion, so
 * Find and Open need no locking of their own.
 */
#include "engine/render/FontFallback.h"

#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace pulsereel {
namespace {

// Answers kept per code point; a text of every letter there is stays far below.
constexpr std::size_t kMaxRememberedCodePoints = 1u << 16;

// `fonts` owns the faces, while `byCodePoint` only borrows pointers to them. An entry must
// therefore stay in `fonts` once its pointer has been handed out.
struct Fallbacks {
    std::mutex mutex;
    FcConfig* config = nullptr;
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> fonts;  // by file and face
    std::unordered_map<std::uint64_t, Font*> byCodePoint;  // code point, and bit 32 for colour

    Fallbacks() { config = FcInitLoadConfigAndFonts(); }
    ~Fallbacks() {
        if (config) FcConfigDestroy(config);
    }

    // A failed load leaves the slot null, so the next request for that file and face tries to load
    // it again.
    Font* Open(const std::string& file, int index) {
        auto& slot = fonts[{file, index}];
        if (!slot) slot = Font::Load(file, index);
        return slot.get();
    }

    Font* Find(char32_t codePoint, bool colour) {
        if (config == nullptr) return nullptr;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(colour ? "emoji" : "sans-serif"));
        if (colour) FcPatternAddBool(pattern, FC_COLOR, FcTrue);
        FcCharSet* wanted = FcCharSetCreate();
        FcCharSetAddChar(wanted, codePoint);
        FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
        Font* found = nullptr;
        for (int i = 0; sorted && i < sorted->nfont && !found; ++i) {
            FcCharSet* has = nullptr;
            FcChar8* file = nullptr;
            int index = 0;
            FcBool isColour = FcFalse;
            // A pattern without the colour property leaves `isColour` false, so a colour request
            // skips it. A plain request may still end on a colour face.
            FcPatternGetBool(sorted->fonts[i], FC_COLOR, 0, &isColour);
            if ((colour && !isColour) || FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
                !FcCharSetHasChar(has, codePoint) ||
                FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
            Font* font = Open(reinterpret_cast<const char*>(file), index);
            // The face itself has the last word, since fontconfig's character set only describes
            // it.
            if (font && font->HasCodePoint(codePoint)) found = font;
        }
        if (sorted) FcFontSetDestroy(sorted);
        FcCharSetDestroy(wanted);
        FcPatternDestroy(pattern);
        return found;
    }
};

}  // namespace

Font* FallbackFont(char32_t codePoint, bool colour) {
    static Fallbacks fallbacks;
    std::lock_guard lock(fallbacks.mutex);
    // Code points stay below bit 32, so both forms get keys of their own: U+1F600 is 0x1F600 plain
    // and 0x10001F600 in colour.
    const std::uint64_t key = codePoint | (static_cast<std::uint64_t>(colour) << 32);
    if (auto it = fallbacks.byCodePoint.find(key); it != fallbacks.byCodePoint.end()) return it->second;
    Font* font = fallbacks.Find(codePoint, colour);
    // Only answers are dropped here. The fonts stay loaded, so pointers returned earlier remain
    // valid.
    if (fallbacks.byCodePoint.size() >= kMaxRememberedCodePoints) fallbacks.byCodePoint.clear();
    fallbacks.byCodePoint.emplace(key, font);
    return font;
}

}  // namespace pulsereel
