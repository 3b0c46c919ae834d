#pragma once
// Fills plain records from outside JSON (host messages, catalogues) by field
// name: keys match fields exactly and case-sensitively, keys that match no field
// are ignored, a field whose key is absent keeps its value, and a value of the
// wrong JSON type is an error. The text goes through the capped parser first.

#include <string>
#include <string_view>

#include "engine/data/Json.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

/// Fills `record` from `text`; returns the error message (empty on success). On an
/// error the record may be partly filled, as the callers that log and go on expect.
template <Described T>
std::string FromJson(std::string_view text, T& record) {
    JsonParseResult parsed = ParseJson(text);
    if (!parsed.ok()) return parsed.error;
    LoadContext lenient;
    lenient.strict = false;
    try {
        LoadRecord(RecordTypeOf<T>(), &record, parsed.value, lenient);
    } catch (const DataError& error) {
        return error.what();
    }
    return {};
}

}  // namespace pulsereel
