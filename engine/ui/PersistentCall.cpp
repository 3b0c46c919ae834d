/*
 * Runs the calls bound in scene data, matching each operation by name against the components of
 * its target. One call can reach several components of the object. Missing targets, unmatched
 * operations and exceptions are logged with the origin text, and the remaining calls still run.
 */
#include "engine/ui/PersistentCall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace pulsereel {

void PersistentCall::Describe(FieldList<PersistentCall>& f) {
    f.Field("target", &PersistentCall::target);
    f.Field("operation", &PersistentCall::operation);
    f.Field("argument", &PersistentCall::argument);
}

void InvokeAll(const std::vector<PersistentCall>& calls, const std::string& origin) {
    const std::vector<PersistentCall> present = calls;  // an operation may rebind the list
    for (const PersistentCall& call : present) {
        Handle<GameObject> target = call.target;
        if (!target) {
            Log::Warning(origin + ": the target of " + call.operation + " is gone");
            continue;
        }
        bool delivered = false;
        // By index and re-checked: an operation may add components or destroy the object.
        for (std::size_t i = 0; target && i < target->components().size(); ++i) {
            Component& component = *target->components()[i];
            const ComponentType* type = component.type();
            const MessageReceiver* receiver = type != nullptr ? type->FindReceiver(call.operation) : nullptr;
            if (receiver == nullptr) continue;
            // Set before the call, so a receiver that throws still counts as found and is logged
            // once, as an error.
            delivered = true;
            try {
                (*receiver)(component, call.argument);
            } catch (const std::exception& error) {
                Log::Error(origin + ": " + call.operation + " of " + type->name + ": " + error.what());
            }
        }
        // With nothing delivered, no operation of this call has run, so the target checked above
        // can still be named.
        if (!delivered) Log::Warning(origin + ": no component of '" + target->name + "' has " + call.operation);
    }
}

}  // namespace pulsereel
