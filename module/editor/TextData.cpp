#include "module/editor/TextData.h"

namespace pulsereel {

void TextData::Describe(FieldList<TextData>& f) {
    f.Field("Bdate", &TextData::Bdate);
    f.Field("Bmonth", &TextData::Bmonth);
    f.Field("data", &TextData::data);
}

}  // namespace pulsereel
