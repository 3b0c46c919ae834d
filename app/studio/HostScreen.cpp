/*
 * Gives the host's screens a shared title bar, a default answer to dropped files and one timed
 * message. Say stores the text and its end time, replacing any earlier one; DrawMessage shows it
 * until then.
 */
#include "app/studio/HostScreen.h"

namespace pulsereel {
namespace {

/// Long enough to read a sentence twice.
constexpr std::chrono::seconds kMessageShown{4};

}  // namespace

void HostScreen::DrawTitleBar(HostCanvas& canvas) {
    const Box bar{0, 0, HostCanvas::kUnitsWide, kTitleBarHeight};
    canvas.Fill(bar, palette::kPanel);
    // Registered before the Back button, which wins as the later region; elsewhere on the bar the
    // empty action swallows the click. Content has to be drawn before the bar for this to work.
    canvas.Region(bar, [] {});
    canvas.Button({8, 8, 64, 32}, "Back", [this] { OnBack(); }, palette::kBackground);
    canvas.Label({84, 0, HostCanvas::kUnitsWide - 92, kTitleBarHeight}, title(), 17);
}

void HostScreen::OnDrop(const DroppedFiles& files) {
    Say(files.Refusal("Drop photos or a song on the home screen, the gallery or the song picker"));
}

void HostScreen::Say(std::string text) {
    message_ = std::move(text);
    messageUntil_ = std::chrono::steady_clock::now() + kMessageShown;
}

void HostScreen::DrawMessage(HostCanvas& canvas) {
    if (message_.empty() || std::chrono::steady_clock::now() > messageUntil_) return;
    const Box bar{12, canvas.unitsHigh() - 84, HostCanvas::kUnitsWide - 24, 44};
    canvas.Fill(bar, {0.0f, 0.0f, 0.0f, 0.85f});
    canvas.Label({bar.x + 10, bar.y, bar.width - 20, bar.height}, message_, 13, palette::kWarning, TextAnchor::MiddleCenter);
}

}  // namespace pulsereel
