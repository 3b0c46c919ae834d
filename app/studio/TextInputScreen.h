#pragma once
// The host's text input: several lines of text in any language, typed through
// the desktop's input method (SDL's text input), answered to the module once
// the user is done. An empty text is refused with a message.

#include <functional>
#include <memory>
#include <string>

#include "app/studio/HostScreen.h"

namespace pulsereel {

/// Longest text taken, in code points: far more than a video's caption shows.
inline constexpr std::size_t kMaxTypedCodePoints = 500;

std::unique_ptr<HostScreen> MakeTextInputScreen(HostScreens& screens, std::string text, std::function<void(std::string)> onDone);

/// `text` without its last UTF-8 character (a whole code point, however many bytes).
std::string WithoutLastCharacter(std::string text);

}  // namespace pulsereel
