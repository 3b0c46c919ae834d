#pragma once
// The user's texts, one per text group of the template, as the editor keeps
// them in the export state and the export screen reads them.

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Reflection.h"

namespace pulsereel {

struct TextData {
    std::string Bdate;               ///< not set by the module; default empty
    std::string Bmonth;              ///< not set by the module; default empty
    std::vector<std::string> data;   ///< text i goes to text group i; default none

    /// What text group `group` shows once these texts are applied (only when `data`
    /// is not empty): its entry, or nothing past the last entry. A template's own
    /// caption beside words the user typed would repeat them ("Happy Birthday Anna"
    /// over "Happy Birthday"), so it shows only while the user gave no text.
    std::string_view ForGroup(std::size_t group) const;

    static void Describe(FieldList<TextData>& f);
};

}  // namespace pulsereel
