#pragma once
// The rule of the objects that outlive every screen (the export state, the ad
// façade, the log line writer, the layers): the first to wake becomes the
// instance and survives scene changes; a copy that wakes later, when the screen
// holding it is loaded again, destroys its object at once and does nothing else.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace pulsereel {

/// False for a later copy, which is already destroyed.
template <class T>
bool KeepFirstInstance(T& self, T*& instance) {
    if (instance != nullptr && instance != &self) {
        DestroyImmediate(&self.gameObject());
        return false;
    }
    instance = &self;
    DontDestroyOnLoad(self.gameObject());
    return true;
}

}  // namespace pulsereel
