#pragma once
// A listener bound in scene data ("the beat slider calls BeatsController"): an
// operation name sent to an object, reaching every component on it that declares
// that operation (the same declared operations host messages reach).

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

struct PersistentCall {
    Handle<GameObject> target;  ///< the object whose components receive the call
    std::string operation;      ///< a declared operation name
    std::string argument;       ///< the string passed along (operations without one ignore it)
    static void Describe(FieldList<PersistentCall>& f);
};

/// Calls each in order; a missing target or operation is logged and skipped, and an
/// error thrown by an operation is logged and the next call still runs.
void InvokeAll(const std::vector<PersistentCall>& calls, const std::string& origin);

}  // namespace pulsereel
