#include "engine/av/AvPointers.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <cstdarg>
#include <cstring>

#include "engine/core/Log.h"

namespace pulsereel {

std::string AvErrorText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

void RouteFfmpegLog() {
    static const bool routed = [] {
        av_log_set_callback([](void* context, int level, const char* format, va_list arguments) {
            if (level > av_log_get_level()) return;
            char line[1024];
            int prefix = 1;
            av_log_format_line2(context, level, format, arguments, line, sizeof line, &prefix);
            std::size_t length = std::strlen(line);
            while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) --length;
            if (length > 0) Log::Debug("FFmpeg: " + std::string(line, length));
        });
        return true;
    }();
    (void)routed;
}

}  // namespace pulsereel
