#pragma once
// The user's texts, one per text group of the template, as the editor keeps
// them in the export state and the export screen reads them.

#include <string>
#include <vector>

#include "engine/data/Reflection.h"

namespace pulsereel {

struct TextData {
    std::string Bdate;               ///< not set by the module; default empty
    std::string Bmonth;              ///< not set by the module; default empty
    std::vector<std::string> data;   ///< text i goes to text group i; default none

    static void Describe(FieldList<TextData>& f);
};

}  // namespace pulsereel
