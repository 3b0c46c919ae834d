/*
 * Turns FFmpeg's two ways of failing, negative codes and null allocations, into RecorderError
 * exceptions.
 */
#include "engine/recorder/FfmpegSupport.h"

#include "engine/recorder/RecorderError.h"

namespace pulsereel {

int CheckAv(int result, const std::string& what) {
    // Only negative values are errors; zero and positive results go back to the caller.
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
