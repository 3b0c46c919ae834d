#pragma once
// Registers the ad components under the names scene files use.

namespace pulsereel {

void RegisterAdComponents();

}  // namespace pulsereel
