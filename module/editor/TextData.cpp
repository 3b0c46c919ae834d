/*
 * Looks up the user's text for a group and registers the fields by name.
 */
#include "module/editor/TextData.h"

namespace pulsereel {

std::string_view TextData::ForGroup(std::size_t group) const {
    // The view points into `data`, so it must not outlive a change there.
    return group < data.size() ? std::string_view(data[group]) : std::string_view();
}

void TextData::Describe(FieldList<TextData>& f) {
    f.Field("Bdate", &TextData::Bdate);
    f.Field("Bmonth", &TextData::Bmonth);
    f.Field("data", &TextData::data);
}

}  // namespace pulsereel
