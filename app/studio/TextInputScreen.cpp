/*
 * Lets the user edit a text on a host screen and hands the result to a callback. While the screen
 * lives, SDL's text input is on: typed text arrives in OnText and is appended at the end, and
 * OnKey handles Backspace and Enter. Done passes the text on, while the back key drops it. The
 * text is kept as UTF-8 but its limit counts code points, so lengths are taken through DecodeUtf8.
 */
#include "app/studio/TextInputScreen.h"

#include <SDL.h>

#include "app/studio/HostScreens.h"
#include "engine/render/TextLayout.h"

namespace pulsereel {
namespace {

// True for an empty text too, as the search then finds nothing.
bool OnlySpaces(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

class TextInputScreen final : public HostScreen {
public:
    TextInputScreen(HostScreens& screens, std::string text, std::function<void(std::string)> onDone)
        : HostScreen(screens), text_(std::move(text)), onDone_(std::move(onDone)) {
        // Paired with the stop in the destructor, so text input lasts as long as this screen.
        SDL_StartTextInput();
    }
    ~TextInputScreen() override { SDL_StopTextInput(); }

    std::string title() const override { return "Your text"; }

    void Draw(HostCanvas& canvas) override {
        DrawTitleBar(canvas);
        canvas.Label({16, kTitleBarHeight + 8, HostCanvas::kUnitsWide - 32, 24}, "Type the video's text. Enter starts a new line.",
                     12, palette::kDim);
        const Box field{12, kTitleBarHeight + 40, HostCanvas::kUnitsWide - 24, 220};
        canvas.Fill(field, palette::kPanel);
        // The caret blinks twice a second.
        const bool caret = (SDL_GetTicks() / 500) % 2 == 0;
        canvas.Label({field.x + 12, field.y + 10, field.width - 24, field.height - 20}, text_ + (caret ? "|" : " "), 18,
                     palette::kText, TextAnchor::UpperLeft);
        canvas.Label({16, field.y + field.height + 4, 200, 20},
                     std::to_string(DecodeUtf8(text_).size()) + " of " + std::to_string(kMaxTypedCodePoints), 11, palette::kDim);
        const float buttons = field.y + field.height + 32;
        canvas.Button({12, buttons, 110, 44}, "Clear", [this] { text_.clear(); }, palette::kPanel);
        canvas.Button({HostCanvas::kUnitsWide - 162, buttons, 150, 44}, "Done", [this] { Done(); });
        DrawMessage(canvas);
    }

    // Closes without calling onDone_, so what was typed is dropped.
    void OnBack() override { screens_.Pop(); }

    void OnText(std::string_view typed) override {
        const std::size_t have = DecodeUtf8(text_).size();
        const std::u32string adding = DecodeUtf8(typed);
        // An input is taken whole or not at all: at 499 code points one more fits, but two leave
        // the text as it was.
        if (have + adding.size() > kMaxTypedCodePoints) {
            Say("The text is full");
            return;
        }
        text_ += typed;
    }

    void OnKey(int key) override {
        if (key == SDLK_BACKSPACE) {
            text_ = WithoutLastCharacter(std::move(text_));
        } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
            // Goes through OnText so that a line break counts towards the limit as well.
            OnText("\n");
        }
    }

private:
    void Done() {
        if (OnlySpaces(text_)) {
            Say("Type a text first");
            return;
        }
        screens_.Pop();
        onDone_(text_);
    }

    std::string text_;
    std::function<void(std::string)> onDone_;
};

}  // namespace

std::string WithoutLastCharacter(std::string text) {
    // Continuation bytes are 10xxxxxx; the character starts at the first byte that is not one.
    while (!text.empty()) {
        // For a character of bytes C3 A9, A9 masks to 80 and the loop goes on; C3 masks to C0 and
        // ends it.
        const auto last = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((last & 0xC0) != 0x80) break;
    }
    return text;
}

std::unique_ptr<HostScreen> MakeTextInputScreen(HostScreens& screens, std::string text, std::function<void(std::string)> onDone) {
    return std::make_unique<TextInputScreen>(screens, std::move(text), std::move(onDone));
}

}  // namespace pulsereel
