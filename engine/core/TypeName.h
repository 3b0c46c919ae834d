#pragma once
// Readable C++ type names for messages ("Image", not a mangled symbol).

#include <string>
#include <typeinfo>

namespace pulsereel {

/// The unqualified, demangled name of a type.
std::string ReadableTypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return ReadableTypeName(typeid(T));
}

}  // namespace pulsereel
