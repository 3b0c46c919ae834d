// Arbitrary bytes as the text of a tagged-text element (user captions can carry
// tags): parsing keeps the text's bytes apart from the tags, sizes stay in range,
// and laying the runs out (shaping, bidirectional order, best fit) never crashes or hangs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pulsereel;
    static Engine* engine = [] {
        Log::SetSink([](LogLevel, std::string_view) {});
        return new Engine(EngineSettings{});
    }();
    static Handle<RichText> element = [] {
        Handle<GameObject> object = RectTransform::CreateObject("text");
        static_cast<RectTransform&>(object->transform()).sizeDelta = {300, 200};
        return object->AddComponent<RichText>();
    }();
    (void)engine;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t bytes = 0;
    for (const TextRun& run : ParseRichText(text, Color::White(), 20)) {
        bytes += run.text.size();
        if (!(run.size > 0.0f) || run.size > kMaxRichTextSize) __builtin_trap();
    }
    if (bytes > size) __builtin_trap();
    element->text = std::string(text);
    DrawList list;
    element->AddItems(list, 0);
    // Shaped, ordered and fitted as the renderer does it, fallback fonts included.
    for (const TextItem& item : list.texts) {
        std::vector<PlacedGlyph> glyphs;
        LayoutText(*item.font, {.text = item.text, .pixelSize = 20, .boxWidth = 300, .boxHeight = 200,
                                .spans = item.spans, .bestFit = true, .halos = true},
                   glyphs);
    }
    return 0;
}
