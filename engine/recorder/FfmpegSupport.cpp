#include "engine/recorder/FfmpegSupport.h"

extern "C" {
#include <libavutil/error.h>
}

#include "engine/recorder/RecorderError.h"

namespace pulsereel {

std::string AvErrorText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

int CheckAv(int result, const std::string& what) {
    if (result < 0) throw RecorderError(what + ": " + AvErrorText(result));
    return result;
}

FramePtr AllocateFrame() {
    FramePtr frame(av_frame_alloc());
    if (!frame) throw RecorderError("out of memory for a frame");
    return frame;
}

PacketPtr AllocatePacket() {
    PacketPtr packet(av_packet_alloc());
    if (!packet) throw RecorderError("out of memory for a packet");
    return packet;
}

}  // namespace pulsereel
