#pragma once
// Registers the catalogue's components (the built-in template lists and the
// holders of the built-in theme and transition lists) under their file names.

namespace pulsereel {

void RegisterCatalogueComponents();

}  // namespace pulsereel
