/*
 * Walks declared field lists to load records from JSON, save them and copy them. A RecordType
 * gives each field an accessor, which turns the owner's address into the field's, and a FieldType
 * whose function pointers do the work; records nested in fields come back through the same three
 * functions. The readers in `reflection` check kind and range and throw DataError, and each
 * enclosing field or list index adds its prefix as the error travels up. A table filled at
 * registration links component types to their field lists.
 */
#include "engine/data/Reflection.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

namespace pulsereel {

// Without a remap table, or for an object outside it, the original comes back unchanged.
Object* CopyContext::Map(Object* original) const {
    if (original == nullptr || remap == nullptr) return original;
    const auto it = remap->find(original);
    return it != remap->end() ? it->second : original;
}

// The first match wins, so with a repeated name an inherited field listed earlier hides the later
// one. The result points into `fields` and lasts only as long as that vector is unchanged.
const FieldInfo* RecordType::Find(std::string_view fieldName) const {
    for (const FieldInfo& field : fields)
        if (field.name == fieldName) return &field;
    return nullptr;
}

namespace reflection {

namespace {

const char* JsonKindName(const nlohmann::json& json) {
    switch (json.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::number_float: return "a fractional number";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an integer";
        default: return "an unusual value";
    }
}

}  // namespace

void Mismatch(const char* expected, const nlohmann::json& json) {
    throw DataError(std::string("expected ") + expected + ", got " + JsonKindName(json));
}

float ReadFloat(const nlohmann::json& json) {
    if (!json.is_number()) Mismatch("a number", json);
    // Read as a double so the range is checked before narrowing: 1e39 is above the float maximum
    // of about 3.4e38 and is refused.
    const double value = json.get<double>();
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        throw DataError("number out of range for a float");
    return static_cast<float>(value);
}

std::int32_t ReadInt(const nlohmann::json& json) {
    // The parser stores non-negative integers as unsigned. They are compared as such because a
    // conversion to int64 could wrap: 18446744073709551615 would turn into -1 and pass the range
    // check below.
    if (json.is_number_unsigned()) {
        if (json.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            throw DataError("number out of range for a 32-bit integer");
        return static_cast<std::int32_t>(json.get<std::uint64_t>());
    }
    // A number written with a fraction, even 3.0, is stored as a float and is refused here.
    if (!json.is_number_integer()) Mismatch("an integer", json);
    const std::int64_t value = json.get<std::int64_t>();
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw DataError("number out of range for a 32-bit integer");
    return static_cast<std::int32_t>(value);
}

// Both bounds are inclusive. The span points into `json`'s own storage, so it must not outlive or
// survive a change to that value.
std::span<const nlohmann::json> ReadArray(const nlohmann::json& json, std::size_t minimum, std::size_t maximum) {
    if (!json.is_array()) Mismatch("an array", json);
    const auto& array = json.get_ref<const nlohmann::json::array_t&>();
    if (array.size() < minimum || array.size() > maximum)
        throw DataError(minimum == maximum ? "expected " + std::to_string(minimum) + " items, got " + std::to_string(array.size())
                                           : "expected " + std::to_string(minimum) + " to " + std::to_string(maximum) +
                                                 " items, got " + std::to_string(array.size()));
    return {array.data(), array.size()};
}

// Nested lists stack their prefixes: a bad item 2 inside item 0 reads "[0]: [2]: ...".
void AtIndex(std::size_t index, const std::function<void()>& step) {
    try {
        step();
    } catch (const DataError& error) {
        throw DataError("[" + std::to_string(index) + "]: " + error.what());
    }
}

void Traits<Vector2>::Load(void* v, const nlohmann::json& j, const LoadContext&) {
    // The items are all read before the assignment, so a bad one leaves the old vector whole.
    auto items = ReadArray(j, 2, 2);
    *static_cast<Vector2*>(v) = {ReadFloat(items[0]), ReadFloat(items[1])};
}
nlohmann::json Traits<Vector2>::Save(const void* v, const SaveContext&) {
    const auto& value = *static_cast<const Vector2*>(v);
    return {value.x, value.y};
}

void Traits<Vector3>::Load(void* v, const nlohmann::json& j, const LoadContext&) {
    auto items = ReadArray(j, 3, 3);
    *static_cast<Vector3*>(v) = {ReadFloat(items[0]), ReadFloat(items[1]), ReadFloat(items[2])};
}
nlohmann::json Traits<Vector3>::Save(const void* v, const SaveContext&) {
    const auto& value = *static_cast<const Vector3*>(v);
    return {value.x, value.y, value.z};
}

void Traits<Quaternion>::Load(void* v, const nlohmann::json& j, const LoadContext&) {
    // The length selects the meaning: three items are Euler angles, four are the raw x, y, z, w,
    // stored without normalising.
    auto items = ReadArray(j, 3, 4);
    if (items.size() == 3) {
        *static_cast<Quaternion*>(v) = Quaternion::Euler({ReadFloat(items[0]), ReadFloat(items[1]), ReadFloat(items[2])});
        return;
    }
    *static_cast<Quaternion*>(v) = {ReadFloat(items[0]), ReadFloat(items[1]), ReadFloat(items[2]), ReadFloat(items[3])};
}
nlohmann::json Traits<Quaternion>::Save(const void* v, const SaveContext&) {
    const auto& q = *static_cast<const Quaternion*>(v);
    return {q.x, q.y, q.z, q.w};
}

void Traits<Color>::Load(void* v, const nlohmann::json& j, const LoadContext&) {
    auto& color = *static_cast<Color*>(v);
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        int used = 0;
        // The length picks the format, and %n records how many characters were consumed without
        // adding to sscanf's count. "#ff000z" still yields three numbers, but only 6 of its 7
        // characters are used, so the test below refuses it.
        const bool ok = text.size() == 7 ? std::sscanf(text.c_str(), "#%2x%2x%2x%n", &r, &g, &b, &used) == 3
                      : text.size() == 9 ? std::sscanf(text.c_str(), "#%2x%2x%2x%2x%n", &r, &g, &b, &a, &used) == 4
                                         : false;
        if (!ok || used != static_cast<int>(text.size())) throw DataError("'" + text + "' is not a colour like #rrggbb");
        // "#ff8000" becomes 1, about 0.502, 0, with alpha 1 from the default of 255.
        color = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return;
    }
    // Array values are taken as they are, without clamping to 0..1; a missing alpha means opaque.
    auto items = ReadArray(j, 3, 4);
    color = {ReadFloat(items[0]), ReadFloat(items[1]), ReadFloat(items[2]), items.size() == 4 ? ReadFloat(items[3]) : 1.0f};
}
nlohmann::json Traits<Color>::Save(const void* v, const SaveContext&) {
    const auto& c = *static_cast<const Color*>(v);
    return {c.r, c.g, c.b, c.a};
}

Object* ResolveReference(const nlohmann::json& j, const LoadContext& context) {
    // Null is accepted before the resolver is looked at, so an empty reference loads even where
    // references cannot be set.
    if (j.is_null()) return nullptr;
    if (!context.resolve) throw DataError("object references cannot be set here");
    return context.resolve(j);
}

GameObject* AsGameObject(Object* target) { return dynamic_cast<GameObject*>(target); }

}  // namespace reflection

// Goes through the JSON's keys rather than the fields, which is why absent keys leave their fields
// alone. Fields are written one at a time, so a failure leaves those already loaded changed.
void LoadRecord(const RecordType& type, void* record, const nlohmann::json& json, const LoadContext& context) {
    if (!json.is_object()) reflection::Mismatch("an object", json);
    for (const auto& [key, value] : json.items()) {
        const FieldInfo* field = type.Find(key);
        if (field == nullptr) {
            if (context.strict) throw DataError("unknown field '" + key + "' of " + type.name);
            continue;
        }
        // Both kinds of exception leave as DataError, so outer levels can add their own prefix,
        // giving messages such as "field 'a': [2]: field 'b': expected a number, got null".
        try {
            field->type->load(field->access(record), value, context);
        } catch (const DataError& error) {
            throw DataError("field '" + key + "': " + error.what());
        } catch (const nlohmann::json::exception& error) {
            throw DataError("field '" + key + "': " + error.what());
        }
    }
}

nlohmann::json SaveRecord(const RecordType& type, const void* record, const SaveContext& context) {
    nlohmann::json out = nlohmann::json::object();
    for (const FieldInfo& field : type.fields)
        out[field.name] = field.type->save(field.access(const_cast<void*>(record)), context);
    return out;
}

// Both addresses must be of the type that `type` describes, since the accessors cast them blindly.
// The const_cast only satisfies the accessor's signature; the source is then passed on as const.
void CopyRecord(const RecordType& type, void* destination, const void* source, const CopyContext& context) {
    for (const FieldInfo& field : type.fields)
        field.type->copy(field.access(destination), field.access(const_cast<void*>(source)), context);
}

namespace {

struct ComponentFieldEntry {
    const RecordType* fields;
    void* (*address)(Component&);
};

// Created on first use, so types can register during static initialisation in any order. Keys are
// addresses, so a ComponentType must stay where it was when registered.
std::map<const ComponentType*, ComponentFieldEntry>& ComponentFieldTable() {
    static std::map<const ComponentType*, ComponentFieldEntry> table;
    return table;
}

}  // namespace

// Registering a type again replaces its entry. Only the pointer to `fields` is kept, so the record
// type must outlive the table's use.
void SetComponentFields(const ComponentType& type, const RecordType* fields, void* (*address)(Component&)) {
    ComponentFieldTable()[&type] = {fields, address};
}

const RecordType* ComponentFields(const ComponentType& type) {
    const auto it = ComponentFieldTable().find(&type);
    return it == ComponentFieldTable().end() ? nullptr : it->second.fields;
}

// Field accessors cast the void pointer straight back to the concrete class, so the registered
// function must first convert from Component, whose address can differ under multiple inheritance.
// The plain address is returned only for types without an entry, for which ComponentFields gives
// null.
void* ComponentAddress(const ComponentType& type, Component& component) {
    const auto it = ComponentFieldTable().find(&type);
    return it == ComponentFieldTable().end() ? &component : it->second.address(component);
}

}  // namespace pulsereel
