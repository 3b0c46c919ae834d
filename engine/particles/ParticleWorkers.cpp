#include "engine/particles/ParticleWorkers.h"

#include <algorithm>
#include <thread>

namespace pulsereel {

ParticleWorkers::ParticleWorkers(Engine&) {
    SetThreads(std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxThreads));
}

void ParticleWorkers::SetThreads(int threads) { workers_ = std::make_unique<RenderWorkers>(std::max(threads, 1)); }

}  // namespace pulsereel
