/*
 * Queues messages under a mutex and hands each one to the receivers its target's component types
 * declare. Deliver swaps the queue out and runs receivers with the lock released, so a receiver
 * may call Send, and that message waits for the next Deliver. The target is looked up just before
 * each message, so an earlier message can change which object a later one finds.
 */
#include "engine/core/HostMessages.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace pulsereel {

void HostMessages::Send(std::string objectName, std::string operation, std::string argument) {
    std::lock_guard lock(mutex_);
    pending_.push_back({std::move(objectName), std::move(operation), std::move(argument)});
}

void HostMessages::Deliver() {
    std::vector<HostMessage> messages;
    {
        std::lock_guard lock(mutex_);
        messages.swap(pending_);
    }
    for (const HostMessage& message : messages) {
        Handle<GameObject> target = GameObject::Find(message.objectName);
        if (!target) {
            Log::Warning("Message " + message.operation + " dropped: no active object named '" + message.objectName + "'");
            continue;
        }
        bool delivered = false;
        // By index and re-checked: a receiver may add components or destroy the object.
        for (std::size_t i = 0; target && i < target->components().size(); ++i) {
            Component& component = *target->components()[i];
            const ComponentType* type = component.type();
            const MessageReceiver* receiver = type != nullptr ? type->FindReceiver(message.operation) : nullptr;
            if (receiver == nullptr) continue;
            // Set before the call, so a receiver that throws a std::exception counts as found: the
            // error is logged, no dropped warning follows, and the loop goes on to the next
            // component.
            delivered = true;
            try {
                (*receiver)(component, message.argument);
            } catch (const std::exception& error) {
                Log::Error(message.operation + " of " + type->name + " on '" + message.objectName + "': " + error.what());
            }
        }
        if (!delivered)
            Log::Warning("Message " + message.operation + " dropped: '" + message.objectName + "' has no receiver for it");
    }
}

}  // namespace pulsereel
