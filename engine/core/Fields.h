// Designer fields. Each component declares its fields once, in visitFields(); the same visitor
// serves the scene loader (JSON in), --watch and dumps (values out) and the tests.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Operations.h"

namespace vox {

class Engine;

// A reference to an object template in content/templates/, by file name without ".json".
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
};

// One binding of a widget event to an operation of a scene object.
struct OpBinding {
    ObjectHandle target;
    std::string component;  // optional: the component type that owns the operation
    std::string op;
    bool hasArg = false;  // a fixed argument; without one the event's own value is passed
    OpArg arg;
};

// An event a widget raises (click, value-changed, end-edit): the bound operations run in order.
struct EventBindings {
    std::vector<OpBinding> bindings;
    void raise(const OpArg& value = {}) const;
    bool empty() const { return bindings.empty(); }
};

// Optional limits of a numeric field; out-of-range scene values are load errors.
struct FieldRange {
    double min, max;
};

// Type-erased access to a list of plain records (small structs of designer fields, written in a
// scene as a list of objects). Each record visits its own fields.
class RecordListAccess {
public:
    virtual ~RecordListAccess() = default;
    virtual size_t size() const = 0;
    virtual void resize(size_t n) = 0;
    virtual void visit(size_t i, class FieldVisitor& v) = 0;
};

// Type-erased access to a std::vector<Ref<T>> field.
class RefListAccess {
public:
    virtual ~RefListAccess() = default;
    virtual size_t size() const = 0;
    virtual void resize(size_t n) = 0;
    virtual RefBase& at(size_t i) = 0;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void field(std::string_view name, bool& v) = 0;
    virtual void field(std::string_view name, int& v, const FieldRange* range = nullptr) = 0;
    virtual void field(std::string_view name, float& v, const FieldRange* range = nullptr) = 0;
    virtual void field(std::string_view name, std::string& v) = 0;
    virtual void field(std::string_view name, Vec2& v) = 0;
    virtual void field(std::string_view name, Vec3& v) = 0;
    virtual void field(std::string_view name, Color& v) = 0;
    virtual void field(std::string_view name, ObjectHandle& v) = 0;
    virtual void field(std::string_view name, RefBase& v) = 0;
    virtual void field(std::string_view name, TemplateRef& v) = 0;
    virtual void field(std::string_view name, EventBindings& v) = 0;
    virtual void field(std::string_view name, std::vector<int>& v) = 0;
    virtual void field(std::string_view name, std::vector<float>& v) = 0;
    virtual void field(std::string_view name, std::vector<std::string>& v) = 0;
    virtual void field(std::string_view name, std::vector<ObjectHandle>& v) = 0;
    virtual void field(std::string_view name, std::vector<TemplateRef>& v) = 0;
    virtual void field(std::string_view name, std::vector<Color>& v) = 0;
    virtual void refList(std::string_view name, RefListAccess& v) = 0;
    virtual void recordList(std::string_view name, RecordListAccess& v) = 0;
    // A field that takes one of a few names ("left", "center", "right"), kept as the index of
    // the name. Scene files write the name; visitors that do not care see a plain int.
    virtual void choice(std::string_view name, int& v, std::initializer_list<std::string_view> names) {
        (void)names;
        field(name, v);
    }

    // The engine whose content the fields are read from or written for (its layer names, its
    // animation sets), or nullptr when the visitor stands on its own.
    virtual Engine* engine() const { return nullptr; }

    // A component refuses a value it has just read (an unknown layer name, a polygon that is
    // not one); the scene loader reports it like any other bad value, other visitors ignore it.
    virtual void invalid(std::string_view name, const std::string& message) {
        (void)name;
        (void)message;
    }

    void field(std::string_view name, int& v, FieldRange r) { field(name, v, &r); }
    void field(std::string_view name, float& v, FieldRange r) { field(name, v, &r); }

    template <class T>
    void field(std::string_view name, std::vector<Ref<T>>& v) {
        struct Access final : RefListAccess {
            std::vector<Ref<T>>& v;
            explicit Access(std::vector<Ref<T>>& x) : v(x) {}
            size_t size() const override { return v.size(); }
            void resize(size_t n) override { v.resize(n); }
            RefBase& at(size_t i) override { return v[i]; }
        } access(v);
        refList(name, access);
    }
    // A list of records: T is a plain struct with `void visitFields(FieldVisitor&)`.
    template <class T>
        requires requires(T& t, FieldVisitor& fv) { t.visitFields(fv); }
    void field(std::string_view name, std::vector<T>& v) {
        struct Access final : RecordListAccess {
            std::vector<T>& v;
            explicit Access(std::vector<T>& x) : v(x) {}
            size_t size() const override { return v.size(); }
            void resize(size_t n) override { v.resize(n); }
            void visit(size_t i, FieldVisitor& fv) override { v[i].visitFields(fv); }
        } access(v);
        recordList(name, access);
    }
    template <class E>
        requires std::is_enum_v<E>
    void choice(std::string_view name, E& v, std::initializer_list<std::string_view> names) {
        int i = static_cast<int>(v);
        choice(name, i, names);
        v = static_cast<E>(i);
    }
    // Enumerations are stored as their integer value.
    template <class E>
        requires std::is_enum_v<E>
    void field(std::string_view name, E& v) {
        int i = static_cast<int>(v);
        field(name, i);
        v = static_cast<E>(i);
    }
};

// A visitor that ignores every field; derive and override the kinds you care about.
class NullFieldVisitor : public FieldVisitor {
public:
    void field(std::string_view, bool&) override {}
    void field(std::string_view, int&, const FieldRange*) override {}
    void field(std::string_view, float&, const FieldRange*) override {}
    void field(std::string_view, std::string&) override {}
    void field(std::string_view, Vec2&) override {}
    void field(std::string_view, Vec3&) override {}
    void field(std::string_view, Color&) override {}
    void field(std::string_view, ObjectHandle&) override {}
    void field(std::string_view, RefBase&) override {}
    void field(std::string_view, TemplateRef&) override {}
    void field(std::string_view, EventBindings&) override {}
    void field(std::string_view, std::vector<int>&) override {}
    void field(std::string_view, std::vector<float>&) override {}
    void field(std::string_view, std::vector<std::string>&) override {}
    void field(std::string_view, std::vector<ObjectHandle>&) override {}
    void field(std::string_view, std::vector<TemplateRef>&) override {}
    void field(std::string_view, std::vector<Color>&) override {}
    void refList(std::string_view, RefListAccess&) override {}
    void recordList(std::string_view, RecordListAccess&) override {}
    using FieldVisitor::field;
};

// Reads one field of a component as text ("3", "0.5", "[1, 2]", "\"hi\""); false when the
// component has no such field. Used by --watch and the tests.
bool readFieldText(Component& c, std::string_view name, std::string& out);

}  // namespace vox
