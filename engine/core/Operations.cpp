// The operation registry and calls by name.
#include "engine/core/Operations.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace vox {

// An operation that takes nothing accepts any argument, since it ignores it. Int, Float and Bool
// stand in for each other because the OpArg factories fill i, f and b together: ofFloat(2.7f)
// given to an Int operation passes 2. A String matches just String or None, and an operation that
// wants a value refuses a call without one.
bool Operation::accepts(const OpArg& arg) const {
    using K = OpArg::Kind;
    if (takes == K::None || arg.kind == takes) return true;
    bool numTaken = takes == K::Int || takes == K::Float || takes == K::Bool;
    bool numGiven = arg.kind == K::Int || arg.kind == K::Float || arg.kind == K::Bool;
    return numTaken && numGiven;
}

const Operation* TypeInfo::operation(std::string_view n, const Component* on) const {
    auto it = operations.find(n);
    if (it != operations.end()) return &it->second;
    if (!on) return nullptr;
    // Fixed operations were tried above, so an exact name wins over a family, and among families
    // the first match in registration order wins.
    for (const OperationFamily& f : families) {
        // The size test leaves at least one character for the number, which digits[0] below relies
        // on. With "Select{}Skin", the name "SelectSkin" has 10 characters, not more than 6 + 4,
        // and is skipped.
        if (n.size() <= f.prefix.size() + f.suffix.size() || !n.starts_with(f.prefix) || !n.ends_with(f.suffix))
            continue;
        std::string_view digits = n.substr(f.prefix.size(), n.size() - f.prefix.size() - f.suffix.size());
        // Six digits at most keep the number within int, and refusing a leading zero gives each
        // number one spelling: "Select7Skin" can match, "Select07Skin" cannot.
        if (digits.size() > 6 || digits[0] == '0') continue;
        int number = 0;
        bool ok = true;
        for (char c : digits) {
            ok = ok && c >= '0' && c <= '9';
            number = number * 10 + (c - '0');
        }
        // The upper bound is asked again on each lookup, even for a member made earlier, so the
        // answer follows the component at hand.
        if (!ok || number < f.first || number > f.last(*on)) continue;
        // Map nodes stay put when others are added, so a returned pointer outlasts later lookups.
        auto made = familyMembers.find(n);
        if (made == familyMembers.end()) {
            auto call = f.call;
            made = familyMembers
                       .emplace(std::string(n),
                                Operation{std::string(n), OpArg::Kind::None,
                                          [call, number](Component& c, const OpArg&) { call(c, number); }})
                       .first;
        }
        return &made->second;
    }
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry r;
    return r;
}

TypeInfo& TypeRegistry::entry(std::string name, std::type_index type) {
    auto it = byName_.find(name);
    if (it != byName_.end() && it->second->type != type) {
        // Scene files name a type by this name, and every use of the entry casts to the type
        // first registered: a second type under the same name is refused, never mixed in.
        log::error("type name '" + name + "' is already registered for another type; the new "
                   "registration is refused");
        // The builder keeps a reference to this entry, so it needs an owner and a fixed address
        // even though neither map lists it.
        refused_.push_back(std::make_unique<TypeInfo>());
        refused_.back()->name = std::move(name);
        refused_.back()->type = type;
        return *refused_.back();
    }
    if (it == byName_.end()) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = type;
        it = byName_.emplace(std::move(name), std::move(info)).first;
    }
    byType_[type] = it->second.get();
    return *it->second;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(const std::type_info& t) const {
    auto it = byType_.find(std::type_index(t));
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [n, _] : byName_) out.push_back(n);
    return out;
}

bool callOperation(Component& c, std::string_view op, const OpArg& arg) {
    const Operation* o = c.type() ? c.type()->operation(op, &c) : nullptr;
    if (!o) {
        log::error(std::string("no operation ") + std::string(op) + " on " + c.typeName());
        return false;
    }
    if (!o->accepts(arg)) {
        log::error(std::string("operation ") + std::string(op) + " cannot take that argument");
        return false;
    }
    o->call(c, arg);
    return true;
}

Component* findOperationTarget(Object& o, std::string_view op, const Operation** found) {
    for (auto& c : o.components()) {
        if (c->removed() || !c->type()) continue;
        if (const Operation* oper = c->type()->operation(op, c.get())) {
            if (found) *found = oper;
            return c.get();
        }
    }
    return nullptr;
}

bool callOperationOn(Object& o, std::string_view op, const OpArg& arg) {
    Component* c = findOperationTarget(o, op);
    if (!c) {
        log::error(std::string("no operation ") + std::string(op) + " on object " + o.name());
        return false;
    }
    // The target was chosen by name alone. If it refuses the argument, the call fails and later
    // components are not tried.
    return callOperation(*c, op, arg);
}

}  // namespace vox
