// JSON readers and writers of designer fields (engine-internal).
#pragma once

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/scene/LoadError.h"

namespace vox {

// A reference found while reading fields, resolved once every object of the file exists.
struct PendingRef {
    std::string id;       // without the '@'
    std::string pointer;  // where it was written
    ObjectHandle* object = nullptr;
    RefBase* ref = nullptr;
    OpBinding* binding = nullptr;
};

// What a designer reads for a number no 32-bit float can hold.
inline constexpr const char* kOutOfFloatRange =
    "a number out of range (a float field holds at most 3.4e38)";

// A JSON number as a float: false for anything else and for a number no float can hold.
bool jsonToFloat(const nlohmann::json& j, float& out);

// A list of minN to maxN numbers into `out`; on OutOfRange `bad` is the index of the culprit.
enum class VecRead { Ok, Shape, OutOfRange };
VecRead readJsonVec(const nlohmann::json& j, float* out, size_t minN, size_t maxN, size_t& bad);

// Reads the fields present in a JSON object into a component.
class JsonFieldReader final : public FieldVisitor {
public:
    JsonFieldReader(const nlohmann::json& obj, std::string pointer, std::vector<PendingRef>& refs,
                    std::vector<std::pair<std::string, std::string>>& templates,
                    Engine* engine = nullptr);
    Engine* engine() const override { return engine_; }
    using FieldVisitor::field;
    void field(std::string_view name, bool& v) override;
    void field(std::string_view name, int& v, const FieldRange* range) override;
    void field(std::string_view name, float& v, const FieldRange* range) override;
    void field(std::string_view name, std::string& v) override;
    void field(std::string_view name, Vec2& v) override;
    void field(std::string_view name, Vec3& v) override;
    void field(std::string_view name, Color& v) override;
    void field(std::string_view name, ObjectHandle& v) override;
    void field(std::string_view name, RefBase& v) override;
    void field(std::string_view name, TemplateRef& v) override;
    void field(std::string_view name, EventBindings& v) override;
    void field(std::string_view name, std::vector<int>& v) override;
    void field(std::string_view name, std::vector<float>& v) override;
    void field(std::string_view name, std::vector<std::string>& v) override;
    void field(std::string_view name, std::vector<ObjectHandle>& v) override;
    void field(std::string_view name, std::vector<TemplateRef>& v) override;
    void field(std::string_view name, std::vector<Color>& v) override;
    void refList(std::string_view name, RefListAccess& v) override;
    void recordList(std::string_view name, RecordListAccess& v) override;
    void invalid(std::string_view name, const std::string& message) override { fail(name, message); }
    void choice(std::string_view name, int& v, std::initializer_list<std::string_view> names) override;

    // The first error, if any (pointer and message; the caller adds the file).
    bool failed() const { return !message_.empty(); }
    const std::string& errorPointer() const { return errPtr_; }
    const std::string& errorMessage() const { return message_; }
    const std::set<std::string>& seen() const { return seen_; }

private:
    const nlohmann::json* take(std::string_view name);
    bool vec(std::string_view name, const nlohmann::json& j, float* out, size_t minN, size_t maxN,
             const char* shape);
    void fail(std::string_view name, std::string msg, int index = -1);
    bool readRef(const nlohmann::json& j, std::string_view name, int index, PendingRef pending);

    const nlohmann::json& obj_;
    std::string pointer_;
    std::vector<PendingRef>& refs_;
    std::vector<std::pair<std::string, std::string>>& templates_;  // (name, pointer)
    std::set<std::string> seen_;
    std::string errPtr_, message_;
    Engine* engine_;
};

// Writes every field of a component into a JSON object (references as object names).
class JsonFieldWriter final : public FieldVisitor {
public:
    explicit JsonFieldWriter(Engine* engine = nullptr) : engine_(engine) {}
    Engine* engine() const override { return engine_; }
    nlohmann::json out = nlohmann::json::object();
    using FieldVisitor::field;
    void field(std::string_view name, bool& v) override { out[std::string(name)] = v; }
    void field(std::string_view name, int& v, const FieldRange*) override { out[std::string(name)] = v; }
    void field(std::string_view name, float& v, const FieldRange*) override { out[std::string(name)] = v; }
    void field(std::string_view name, std::string& v) override { out[std::string(name)] = v; }
    void field(std::string_view name, Vec2& v) override { out[std::string(name)] = {v.x, v.y}; }
    void field(std::string_view name, Vec3& v) override { out[std::string(name)] = {v.x, v.y, v.z}; }
    void field(std::string_view name, Color& v) override { out[std::string(name)] = {v.r, v.g, v.b, v.a}; }
    void field(std::string_view name, ObjectHandle& v) override;
    void field(std::string_view name, RefBase& v) override;
    void field(std::string_view name, TemplateRef& v) override { out[std::string(name)] = v.name; }
    void field(std::string_view name, EventBindings& v) override;
    void field(std::string_view name, std::vector<int>& v) override { out[std::string(name)] = v; }
    void field(std::string_view name, std::vector<float>& v) override { out[std::string(name)] = v; }
    void field(std::string_view name, std::vector<std::string>& v) override { out[std::string(name)] = v; }
    void field(std::string_view name, std::vector<ObjectHandle>& v) override;
    void field(std::string_view name, std::vector<TemplateRef>& v) override;
    void field(std::string_view name, std::vector<Color>& v) override;
    void refList(std::string_view name, RefListAccess& v) override;
    void recordList(std::string_view name, RecordListAccess& v) override;
    void choice(std::string_view name, int& v, std::initializer_list<std::string_view> names) override;

private:
    Engine* engine_;
};

}  // namespace vox
