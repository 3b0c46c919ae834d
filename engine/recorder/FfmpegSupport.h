#pragma once
// Small helpers over FFmpeg's C API for the recorder: turning its error codes
// into RecorderError and allocating its objects.

#include <functional>
#include <string>

#include "engine/av/AvPointers.h"

namespace pulsereel {

/// Throws RecorderError("<what>: <FFmpeg's text>") when result is negative; returns it otherwise.
int CheckAv(int result, const std::string& what);

/// Where an encoder hands each packet it makes; the packet is emptied after the call.
using PacketSink = std::function<void(AVPacket&)>;

/// A frame or packet, or RecorderError when FFmpeg is out of memory.
FramePtr AllocateFrame();
PacketPtr AllocatePacket();

}  // namespace pulsereel
