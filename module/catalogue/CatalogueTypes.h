#pragma once
// Registers the catalogue's components (the category browser, the template
// lists and buttons, the template loader) under their file names.

namespace pulsereel {

void RegisterCatalogueComponents();

}  // namespace pulsereel
