/*
 * Turns an FFmpeg error code into text through a zero-filled stack buffer.
 */
#include "engine/av/AvPointers.h"

extern "C" {
#include <libavutil/error.h>
}

namespace pulsereel {

std::string AvErrorText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

}  // namespace pulsereel
