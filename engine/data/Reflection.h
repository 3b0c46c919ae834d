#pragma once
// Field reflection: every component type and plain record declares its fields
// once, by name, and that one declaration serves loading from JSON, copying and
// printing:
//
//   struct ParticlePrefab {
//       int UniqueID = 0;
//       std::string _Name;
//       static void Describe(FieldList<ParticlePrefab>& f) {
//           f.Field("UniqueID", &ParticlePrefab::UniqueID);
//           f.Field("_Name", &ParticlePrefab::_Name);
//       }
//   };
//
// A derived class lists its base's fields first with f.Inherit<Base>().
// Field types: bool, int (32-bit), float, std::string, enums (with names from an
// ADL function EnumEntries(E)), Vector2, Vector3, Quaternion, Color,
// std::vector and std::array of any field type, std::optional of one (a JSON null
// or an absent key is no value), records (types with Describe),
// Handle<GameObject>, Handle<SomeComponent>, and assets (std::shared_ptr<A> for
// an asset type A registered with the asset database).

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Handle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace pulsereel {

class GameObject;

/// A load failure; the message names the file, object and field.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// How a load treats its input. `resolve` turns a file id into the object or
/// component built for it (files only).
/// Finds an asset by path in a place of its own (an asset bundle) before the
/// content folder is asked; null: not there.
using AssetResolver = std::function<std::shared_ptr<void>(const std::type_info& type, const std::string& path)>;

struct LoadContext {
    /// true: unknown keys are errors (scene and prefab files); false: ignored (host JSON).
    bool strict = true;
    std::function<Object*(const nlohmann::json& reference)> resolve;
    AssetResolver resolveAsset;
};

/// Maps originals to copies: references to objects inside the copied tree point to
/// the copies, references outside it stay.
struct CopyContext {
    const std::unordered_map<const Object*, Object*>* remap = nullptr;
    Object* Map(Object* original) const;
};

/// Names objects when printing; references that name nothing print as null.
struct SaveContext {
    std::function<nlohmann::json(const Object*)> reference;
};

enum class FieldKind { Bool, Int, Float, String, Enum, Vector2, Vector3, Quaternion, Color, List, Record, ObjectRef, ComponentRef, Asset };

struct FieldType {
    FieldKind kind;
    std::string name;  ///< readable, e.g. "float", "list of Vector3", "ParticlePrefab"
    void (*load)(void* value, const nlohmann::json& json, const LoadContext& context);
    nlohmann::json (*save)(const void* value, const SaveContext& context);
    void (*copy)(void* destination, const void* source, const CopyContext& context);
};

struct FieldInfo {
    std::string name;
    const FieldType* type;
    std::function<void*(void*)> access;  ///< owner address -> field address
};

/// The fields of a record or component type, in declaration order.
struct RecordType {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* Find(std::string_view fieldName) const;
};

template <class T>
const FieldType& FieldTypeOf();

template <class T>
class FieldList {
public:
    explicit FieldList(std::vector<FieldInfo>& fields) : fields_(fields) {}

    template <class M, class Owner>
        requires std::derived_from<T, Owner>
    void Field(std::string name, M Owner::*member) {
        fields_.push_back({std::move(name), &FieldTypeOf<M>(), [member](void* owner) -> void* {
                               return &(static_cast<T*>(owner)->*member);
                           }});
    }

    /// The base class's fields, before this class's own.
    template <class Base>
        requires std::derived_from<T, Base>
    void Inherit() {
        std::vector<FieldInfo> inherited;
        FieldList<Base> list(inherited);
        Base::Describe(list);
        for (auto& field : inherited)
            fields_.push_back({std::move(field.name), field.type, [access = field.access](void* owner) -> void* {
                                   return access(static_cast<Base*>(static_cast<T*>(owner)));
                               }});
    }

private:
    std::vector<FieldInfo>& fields_;
};

template <class T>
concept Described = requires(FieldList<T>& list) { T::Describe(list); };

/// The record type of T (built once from T::Describe).
template <Described T>
const RecordType& RecordTypeOf() {
    static const RecordType type = [] {
        RecordType built{ReadableTypeName(typeid(T)), {}};
        FieldList<T> list(built.fields);
        T::Describe(list);
        return built;
    }();
    return type;
}

// ---- records ------------------------------------------------------------------

/// Fills the described fields of `record` from a JSON object (keys by exact name;
/// absent keys keep their values). Throws DataError naming the field.
void LoadRecord(const RecordType& type, void* record, const nlohmann::json& json, const LoadContext& context);
nlohmann::json SaveRecord(const RecordType& type, const void* record, const SaveContext& context);
void CopyRecord(const RecordType& type, void* destination, const void* source, const CopyContext& context);

template <Described T>
void LoadRecord(T& record, const nlohmann::json& json, const LoadContext& context = {}) {
    LoadRecord(RecordTypeOf<T>(), &record, json, context);
}
template <Described T>
nlohmann::json SaveRecord(const T& record, const SaveContext& context = {}) {
    return SaveRecord(RecordTypeOf<T>(), &record, context);
}

// ---- components ---------------------------------------------------------------

/// The fields of a registered component type, or null when it declares none.
const RecordType* ComponentFields(const ComponentType& type);
void* ComponentAddress(const ComponentType& type, Component& component);
void SetComponentFields(const ComponentType& type, const RecordType* fields, void* (*address)(Component&));

/// Registers a component type under its file name, with its messages and fields.
template <class T>
const ComponentType& RegisterComponent(std::string name) {
    const ComponentType& type = ComponentTypes::Register<T>(std::move(name));
    if constexpr (Described<T>)
        SetComponentFields(type, &RecordTypeOf<T>(), [](Component& c) -> void* { return static_cast<T*>(&c); });
    return type;
}

// ---- enums --------------------------------------------------------------------

template <class E>
struct EnumEntry {
    const char* name;
    E value;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumEntries(e); };

// ---- the field types ------------------------------------------------------------

namespace reflection {

[[noreturn]] void Mismatch(const char* expected, const nlohmann::json& json);
float ReadFloat(const nlohmann::json& json);
std::int32_t ReadInt(const nlohmann::json& json);
std::span<const nlohmann::json> ReadArray(const nlohmann::json& json, std::size_t minimum, std::size_t maximum);
/// Prefixes the message of a DataError thrown by `step` with "[index]".
void AtIndex(std::size_t index, const std::function<void()>& step);

template <class T>
struct Traits;

template <class T, FieldKind Kind>
struct Simple {
    static constexpr FieldKind kind = Kind;
    static void Copy(void* d, const void* s, const CopyContext&) { *static_cast<T*>(d) = *static_cast<const T*>(s); }
};

template <>
struct Traits<bool> : Simple<bool, FieldKind::Bool> {
    static std::string Name() { return "bool"; }
    static void Load(void* v, const nlohmann::json& j, const LoadContext&) {
        if (!j.is_boolean()) Mismatch("true or false", j);
        *static_cast<bool*>(v) = j.get<bool>();
    }
    static nlohmann::json Save(const void* v, const SaveContext&) { return *static_cast<const bool*>(v); }
};

template <>
struct Traits<std::int32_t> : Simple<std::int32_t, FieldKind::Int> {
    static std::string Name() { return "int"; }
    static void Load(void* v, const nlohmann::json& j, const LoadContext&) { *static_cast<std::int32_t*>(v) = ReadInt(j); }
    static nlohmann::json Save(const void* v, const SaveContext&) { return *static_cast<const std::int32_t*>(v); }
};

template <>
struct Traits<float> : Simple<float, FieldKind::Float> {
    static std::string Name() { return "float"; }
    static void Load(void* v, const nlohmann::json& j, const LoadContext&) { *static_cast<float*>(v) = ReadFloat(j); }
    static nlohmann::json Save(const void* v, const SaveContext&) { return *static_cast<const float*>(v); }
};

template <>
struct Traits<std::string> : Simple<std::string, FieldKind::String> {
    static std::string Name() { return "string"; }
    static void Load(void* v, const nlohmann::json& j, const LoadContext&) {
        if (!j.is_string()) Mismatch("a string", j);
        *static_cast<std::string*>(v) = j.get<std::string>();
    }
    static nlohmann::json Save(const void* v, const SaveContext&) { return *static_cast<const std::string*>(v); }
};

template <>
struct Traits<Vector2> : Simple<Vector2, FieldKind::Vector2> {
    static std::string Name() { return "Vector2"; }
    static void Load(void* v, const nlohmann::json& j, const LoadContext&);
    static nlohmann::json Save(const void* v, const SaveContext&);
};

template <>
struct Traits<Vector3> : Simple<Vector3, FieldKind::Vector3> {
    static std::string Name() { return "Vector3"; }
    static void Load(void* v, const nlohmann::json& j, const LoadContext&);
    static nlohmann::json Save(const void* v, const SaveContext&);
};

/// Authored as Euler angles in degrees [x, y, z]; saved exactly as [x, y, z, w].
template <>
struct Traits<Quaternion> : Simple<Quaternion, FieldKind::Quaternion> {
    static std::string Name() { return "rotation"; }
    static void Load(void* v, const nlohmann::json& j, const LoadContext&);
    static nlohmann::json Save(const void* v, const SaveContext&);
};

/// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct Traits<Color> : Simple<Color, FieldKind::Color> {
    static std::string Name() { return "Color"; }
    static void Load(void* v, const nlohmann::json& j, const LoadContext&);
    static nlohmann::json Save(const void* v, const SaveContext&);
};

/// Stored as the 32-bit value; read from the value or from its name.
template <class E>
    requires std::is_enum_v<E>
struct Traits<E> : Simple<E, FieldKind::Enum> {
    static std::string Name() { return ReadableTypeName(typeid(E)); }
    static void Load(void* v, const nlohmann::json& j, const LoadContext&) {
        if constexpr (NamedEnum<E>) {
            if (j.is_string()) {
                for (const auto& entry : EnumEntries(E{}))
                    if (j.get<std::string>() == entry.name) {
                        *static_cast<E*>(v) = entry.value;
                        return;
                    }
                throw DataError("'" + j.get<std::string>() + "' is not a " + Name());
            }
        }
        *static_cast<E*>(v) = static_cast<E>(ReadInt(j));
    }
    static nlohmann::json Save(const void* v, const SaveContext&) {
        const E value = *static_cast<const E*>(v);
        if constexpr (NamedEnum<E>)
            for (const auto& entry : EnumEntries(E{}))
                if (entry.value == value) return entry.name;
        return static_cast<std::int32_t>(value);
    }
};

template <class E>
struct Traits<std::vector<E>> {
    static constexpr FieldKind kind = FieldKind::List;
    /// Lists come from files and host messages: keep them to a sane length.
    static constexpr std::size_t kMaximumLength = 1 << 20;
    static std::string Name() { return "list of " + Traits<E>::Name(); }
    static void Load(void* v, const nlohmann::json& j, const LoadContext& context) {
        auto items = ReadArray(j, 0, kMaximumLength);
        std::vector<E> loaded(items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            AtIndex(i, [&] { Traits<E>::Load(&loaded[i], items[i], context); });
        *static_cast<std::vector<E>*>(v) = std::move(loaded);
    }
    static nlohmann::json Save(const void* v, const SaveContext& context) {
        nlohmann::json out = nlohmann::json::array();
        for (const E& item : *static_cast<const std::vector<E>*>(v)) out.push_back(Traits<E>::Save(&item, context));
        return out;
    }
    static void Copy(void* d, const void* s, const CopyContext& context) {
        const auto& source = *static_cast<const std::vector<E>*>(s);
        auto& destination = *static_cast<std::vector<E>*>(d);
        destination.resize(source.size());
        for (std::size_t i = 0; i < source.size(); ++i) Traits<E>::Copy(&destination[i], &source[i], context);
    }
};

/// A value that may be missing: JSON null reads and prints as no value.
template <class E>
struct Traits<std::optional<E>> {
    static constexpr FieldKind kind = Traits<E>::kind;
    static std::string Name() { return "optional " + Traits<E>::Name(); }
    static void Load(void* v, const nlohmann::json& j, const LoadContext& context) {
        auto& value = *static_cast<std::optional<E>*>(v);
        if (j.is_null()) {
            value.reset();
            return;
        }
        E loaded{};
        Traits<E>::Load(&loaded, j, context);
        value = std::move(loaded);
    }
    static nlohmann::json Save(const void* v, const SaveContext& context) {
        const auto& value = *static_cast<const std::optional<E>*>(v);
        return value ? Traits<E>::Save(&*value, context) : nlohmann::json();
    }
    static void Copy(void* d, const void* s, const CopyContext& context) {
        const auto& source = *static_cast<const std::optional<E>*>(s);
        auto& destination = *static_cast<std::optional<E>*>(d);
        if (!source) {
            destination.reset();
            return;
        }
        if (!destination) destination.emplace();
        Traits<E>::Copy(&*destination, &*source, context);
    }
};

template <class E, std::size_t N>
struct Traits<std::array<E, N>> {
    static constexpr FieldKind kind = FieldKind::List;
    static std::string Name() { return "array of " + std::to_string(N) + " " + Traits<E>::Name(); }
    static void Load(void* v, const nlohmann::json& j, const LoadContext& context) {
        auto items = ReadArray(j, N, N);
        auto& array = *static_cast<std::array<E, N>*>(v);
        for (std::size_t i = 0; i < N; ++i) AtIndex(i, [&] { Traits<E>::Load(&array[i], items[i], context); });
    }
    static nlohmann::json Save(const void* v, const SaveContext& context) {
        nlohmann::json out = nlohmann::json::array();
        for (const E& item : *static_cast<const std::array<E, N>*>(v)) out.push_back(Traits<E>::Save(&item, context));
        return out;
    }
    static void Copy(void* d, const void* s, const CopyContext& context) {
        for (std::size_t i = 0; i < N; ++i)
            Traits<E>::Copy(&(*static_cast<std::array<E, N>*>(d))[i], &(*static_cast<const std::array<E, N>*>(s))[i],
                            context);
    }
};

template <Described R>
    requires(!std::derived_from<R, Component>)
struct Traits<R> {
    static constexpr FieldKind kind = FieldKind::Record;
    static std::string Name() { return RecordTypeOf<R>().name; }
    static void Load(void* v, const nlohmann::json& j, const LoadContext& context) {
        LoadRecord(RecordTypeOf<R>(), v, j, context);
    }
    static nlohmann::json Save(const void* v, const SaveContext& context) {
        return SaveRecord(RecordTypeOf<R>(), v, context);
    }
    static void Copy(void* d, const void* s, const CopyContext& context) { CopyRecord(RecordTypeOf<R>(), d, s, context); }
};

/// The object or component a file id names (null for a JSON null).
Object* ResolveReference(const nlohmann::json& j, const LoadContext& context);
/// The object a component reference names: itself, or the first T on a named object.
GameObject* AsGameObject(Object* target);

/// Written as the referenced object's (or component's) id in its file, or null.
/// A component reference may name an object: the first component of the type on it.
template <class T>
    requires std::derived_from<T, Object>
struct Traits<Handle<T>> {
    static constexpr FieldKind kind = std::derived_from<T, Component> ? FieldKind::ComponentRef : FieldKind::ObjectRef;
    static std::string Name() { return "reference to " + TypeName<T>(); }
    static void Load(void* v, const nlohmann::json& j, const LoadContext& context) {
        Object* target = ResolveReference(j, context);
        T* resolved = dynamic_cast<T*>(target);
        if constexpr (std::derived_from<T, Component>) {
            if (resolved == nullptr && target != nullptr)
                if (GameObject* object = AsGameObject(target)) resolved = FirstComponent<T>(*object);
        }
        if (target != nullptr && resolved == nullptr)
            throw DataError("the referenced object has no " + TypeName<T>());
        *static_cast<Handle<T>*>(v) = Handle<T>(resolved);
    }
    static nlohmann::json Save(const void* v, const SaveContext& context) {
        const T* target = static_cast<const Handle<T>*>(v)->Get();
        return target != nullptr && context.reference ? context.reference(target) : nlohmann::json();
    }
    static void Copy(void* d, const void* s, const CopyContext& context) {
        *static_cast<Handle<T>*>(d) = Handle<T>(static_cast<T*>(context.Map(static_cast<const Handle<T>*>(s)->Get())));
    }

private:
    template <class C>
    static C* FirstComponent(GameObject& object);
};

template <class T>
    requires std::derived_from<T, Object>
template <class C>
C* Traits<Handle<T>>::FirstComponent(GameObject& object) {
    return object.GetComponent<C>().Get();
}

}  // namespace reflection

template <class T>
concept Reflectable = requires { reflection::Traits<T>::kind; };

template <class T>
const FieldType& FieldTypeOf() {
    static_assert(Reflectable<T>, "this type cannot be a reflected field (asset fields need engine/data/Assets.h)");
    using Tr = reflection::Traits<T>;
    static const FieldType type{Tr::kind, Tr::Name(), &Tr::Load, &Tr::Save, &Tr::Copy};
    return type;
}

}  // namespace pulsereel
