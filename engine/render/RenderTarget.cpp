#include "engine/render/RenderTarget.h"

namespace pulsereel {

RenderTarget::RenderTarget(int width, int height, int depthBits)
    : texture_(std::make_shared<Texture>(PixelBuffer(width, height))), depthBits_(depthBits > 0 ? depthBits : 0) {
    texture_->name = "RenderTarget";
}

}  // namespace pulsereel
