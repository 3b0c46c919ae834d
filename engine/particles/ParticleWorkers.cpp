/*
 * Sizes its worker pool from the available cores, within 1 to kMaxThreads; SetThreads replaces the
 * whole pool.
 */
#include "engine/particles/ParticleWorkers.h"

#include <algorithm>

#include "engine/core/Cores.h"

namespace pulsereel {

ParticleWorkers::ParticleWorkers(Engine&) {
    SetThreads(std::clamp(AvailableCores(), 1, kMaxThreads));
}

void ParticleWorkers::SetThreads(int threads) { workers_ = std::make_unique<RenderWorkers>(std::max(threads, 1)); }

}  // namespace pulsereel
