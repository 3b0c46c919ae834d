#pragma once
// The threads particle systems move their particles on: large systems split
// their particles into chunks that these workers and the main thread move
// together. Every particle moves on its own, so the result is the same for any
// thread count. One per engine (Engine::Service<ParticleWorkers>()); the
// simulation runs in LateUpdate, while the render threads are idle.

#include <functional>
#include <memory>

#include "engine/render/RenderWorkers.h"

namespace pulsereel {

class Engine;

class ParticleWorkers {
public:
    /// Threads at most: the machine's cores up to this many.
    static constexpr int kMaxThreads = 8;

    explicit ParticleWorkers(Engine& engine);
    /// Uses `threads` threads from now on, the caller included (at least 1).
    void SetThreads(int threads);
    int threads() const { return workers_->threads(); }
    /// Runs job(0) .. job(count - 1) and returns when all are done.
    void Run(int count, const std::function<void(int)>& job) { workers_->Run(count, job); }

private:
    std::unique_ptr<RenderWorkers> workers_;
};

}  // namespace pulsereel
