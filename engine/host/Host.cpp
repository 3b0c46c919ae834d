/*
 * Keeps the attached host in one slot behind a mutex. Attach fills the slot and tells Application
 * under the same lock, so two Attach calls reach both in the same order.
 */
#include "engine/host/Host.h"

#include "engine/core/Application.h"

namespace pulsereel {
namespace {

struct Attached {
    std::mutex mutex;
    std::shared_ptr<Host> host;
};

Attached& State() {
    static Attached state;
    return state;
}

}  // namespace

void HostBridge::Attach(std::shared_ptr<Host> host) {
    std::lock_guard lock(State().mutex);
    State().host = std::move(host);
    Application::SetHost(State().host);
}

void HostBridge::Detach() { Attach(nullptr); }

std::shared_ptr<Host> HostBridge::Current() {
    std::lock_guard lock(State().mutex);
    return State().host;
}

}  // namespace pulsereel
