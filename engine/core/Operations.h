// Operations by name: each component type registers its public operations once, under the names
// the game uses. UI bindings in scene files, delayed calls and routines by name all go through
// this registry.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace vox {

class Engine;

class Component;
class Routine;

// The argument of an operation call: nothing, an int, a float, a bool or a string.
struct OpArg {
    enum class Kind { None, Int, Float, Bool, String };
    Kind kind = Kind::None;
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;

    static OpArg ofInt(int v) { OpArg a; a.kind = Kind::Int, a.i = v, a.f = float(v), a.b = v != 0; return a; }
    static OpArg ofFloat(float v) { OpArg a; a.kind = Kind::Float, a.f = v, a.i = int(v), a.b = v != 0; return a; }
    static OpArg ofBool(bool v) { OpArg a; a.kind = Kind::Bool, a.b = v, a.i = v, a.f = float(v); return a; }
    static OpArg ofString(std::string v) { OpArg a; a.kind = Kind::String, a.s = std::move(v); return a; }
};

struct Operation {
    std::string name;
    OpArg::Kind takes = OpArg::Kind::None;  // what the operation wants
    std::function<void(Component&, const OpArg&)> call;
    // Whether `arg` can be passed to this operation (numbers convert among themselves).
    bool accepts(const OpArg& arg) const;
};

using RoutineFactory = std::function<Routine(Component&)>;

// A numbered family whose length is known only when a name is looked up (content says how many
// skins there are): "Select{}Skin" from 1 to whatever `last` says at that moment.
struct OperationFamily {
    std::string prefix, suffix;
    int first = 1;
    std::function<int(const Component&)> last;  // asked of the component the name is looked up on
    std::function<void(Component&, int)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    // Makes one for a scene load in `engine` (see Object::add on the engine's argument).
    std::function<std::unique_ptr<Component>(Engine&)> make;
    std::map<std::string, Operation, std::less<>> operations;
    std::vector<OperationFamily> families;
    // Members of families, made as they are first looked up.
    mutable std::map<std::string, Operation, std::less<>> familyMembers;
    std::map<std::string, RoutineFactory, std::less<>> routines;

    // The operation `n`; a numbered family's members are found only on a component, whose
    // family may be as long as its engine's content says.
    const Operation* operation(std::string_view n, const Component* on = nullptr) const;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
public:
    static TypeRegistry& instance();

    // Registers T under `name`. Registering T again under its name gives the same entry back; a
    // name already taken by another type is refused with an error line (the builder then fills
    // an entry that nothing finds).
    template <class T>
    TypeBuilder<T> add(std::string name);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(const std::type_info& t) const;
    std::vector<std::string> names() const;

private:
    TypeInfo& entry(std::string name, std::type_index type);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::vector<std::unique_ptr<TypeInfo>> refused_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    TypeBuilder& op(const std::string& name, void (T::*fn)()) {
        return put(name, OpArg::Kind::None, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); });
    }
    TypeBuilder& op(const std::string& name, void (T::*fn)(int)) {
        return put(name, OpArg::Kind::Int, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.i); });
    }
    TypeBuilder& op(const std::string& name, void (T::*fn)(float)) {
        return put(name, OpArg::Kind::Float, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.f); });
    }
    TypeBuilder& op(const std::string& name, void (T::*fn)(bool)) {
        return put(name, OpArg::Kind::Bool, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.b); });
    }
    TypeBuilder& op(const std::string& name, void (T::*fn)(std::string)) {
        return put(name, OpArg::Kind::String, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.s); });
    }
    TypeBuilder& op(const std::string& name, void (T::*fn)(const std::string&)) {
        return put(name, OpArg::Kind::String, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.s); });
    }
    // A numbered family: pattern "Select{}Skin" with 1..21 registers Select1Skin … Select21Skin,
    // each calling fn with its number.
    TypeBuilder& family(const std::string& pattern, int first, int last, void (T::*fn)(int)) {
        auto at = pattern.find("{}");
        for (int n = first; n <= last; ++n) {
            std::string name = pattern.substr(0, at) + std::to_string(n) + pattern.substr(at + 2);
            put(name, OpArg::Kind::None, [fn, n](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(n); });
        }
        return *this;
    }
    // A numbered family as long as `last(component)` says when a name is looked up on it.
    TypeBuilder& family(const std::string& pattern, int first, std::function<int(const Component&)> last,
                        void (T::*fn)(int)) {
        auto at = pattern.find("{}");
        info_.families.push_back({pattern.substr(0, at), pattern.substr(at + 2), first, std::move(last),
                                  [fn](Component& c, int n) { (static_cast<T&>(c).*fn)(n); }});
        return *this;
    }
    // A routine that can be started and stopped by name.
    TypeBuilder& routine(const std::string& name, Routine (T::*fn)()) {
        info_.routines[name] = [fn](Component& c) { return (static_cast<T&>(c).*fn)(); };
        return *this;
    }

private:
    TypeBuilder& put(const std::string& name, OpArg::Kind k, std::function<void(Component&, const OpArg&)> f) {
        info_.operations[name] = Operation{name, k, std::move(f)};
        return *this;
    }
    TypeInfo& info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::add(std::string name) {
    TypeInfo& info = entry(std::move(name), typeid(T));
    if constexpr (std::is_constructible_v<T, Engine&>)
        info.make = [](Engine& e) { return std::make_unique<T>(e); };
    else if constexpr (std::is_default_constructible_v<T>)
        info.make = [](Engine&) { return std::make_unique<T>(); };
    return TypeBuilder<T>(info);
}

// Calls `op` on the component with `arg`; false (and an error line) if it has no such operation
// or cannot take that argument.
bool callOperation(Component& c, std::string_view op, const OpArg& arg = {});
// Calls `op` on the first component of the object that has it.
bool callOperationOn(class Object& o, std::string_view op, const OpArg& arg = {});
// The first component of the object whose type has `op`, or nullptr.
Component* findOperationTarget(Object& o, std::string_view op, const Operation** found = nullptr);

}  // namespace vox
