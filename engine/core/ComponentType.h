#pragma once
// The registry of component types: a stable name for each (the name scene and
// prefab files use), a factory, and the host messages the type receives.
//
// A type declares its messages once, in the class:
//   static void DescribeMessages(MessageList<MyScreen>& m) {
//       m.Receive("LoadPreviewAndroidScreen", &MyScreen::LoadPreviewAndroidScreen);
//   }
// and is registered at start-up with ComponentTypes::Register<MyScreen>("MyScreen").

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace pulsereel {

class Component;

/// A receiver: the component and the message's one string argument.
using MessageReceiver = std::function<void(Component&, const std::string&)>;

/// The whole decimal number `text` holds (surrounding spaces allowed); throws
/// std::invalid_argument naming the text otherwise.
int ParseMessageInt(const std::string& text);

template <class T>
class MessageList {
public:
    explicit MessageList(std::map<std::string, MessageReceiver, std::less<>>& receivers) : receivers_(receivers) {}
    /// An operation taking the message's string.
    void Receive(std::string operation, void (T::*method)(const std::string&)) {
        receivers_[std::move(operation)] = [method](Component& c, const std::string& argument) {
            (static_cast<T&>(c).*method)(argument);
        };
    }
    /// An operation that ignores the argument.
    void Receive(std::string operation, void (T::*method)()) {
        receivers_[std::move(operation)] = [method](Component& c, const std::string&) { (static_cast<T&>(c).*method)(); };
    }
    /// An operation taking a whole number, written in decimal in the message's string;
    /// any other text throws std::invalid_argument, which the caller logs.
    void Receive(std::string operation, void (T::*method)(int)) {
        receivers_[std::move(operation)] = [method](Component& c, const std::string& argument) {
            (static_cast<T&>(c).*method)(ParseMessageInt(argument));
        };
    }

private:
    std::map<std::string, MessageReceiver, std::less<>>& receivers_;
};

class ComponentType {
public:
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, MessageReceiver, std::less<>> receivers;

    const MessageReceiver* FindReceiver(std::string_view operation) const;
};

class ComponentTypes {
public:
    template <class T>
    static const ComponentType& Register(std::string name);
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(const std::type_info& type);

private:
    static ComponentType& Add(std::string name, const std::type_info& type,
                              std::function<std::unique_ptr<Component>()> create);
};

template <class T>
const ComponentType& ComponentTypes::Register(std::string name) {
    ComponentType& type = Add(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); });
    if constexpr (requires(MessageList<T>& list) { T::DescribeMessages(list); }) {
        MessageList<T> list(type.receivers);
        T::DescribeMessages(list);
    }
    return type;
}

}  // namespace pulsereel
