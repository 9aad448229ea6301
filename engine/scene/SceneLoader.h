// Builds objects from scene and template files. Bad input never crashes and never half-loads:
// the first problem is reported with its file and JSON pointer and everything built is dropped.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/scene/LoadError.h"

namespace vox {

class Content;
class Object;
class World;
struct BuildScope;

// An object key that stands for a component: "sprite": "hero" adds a SpriteRenderer whose
// `sprite` field is "hero"; "body": {...} adds a Body with those fields; "colliders": [...] adds
// one Collider per entry.
struct ObjectKeyAlias {
    std::string key;
    std::string componentType;
    std::string valueField;  // field set from a non-object value ("" when only objects are allowed)
    bool list = false;
};

class SceneLoader {
public:
    // Objects inside objects (children and template copies together), at most: deeper files
    // are an error, not a stack overflow.
    static constexpr int kMaxNesting = 100;

    SceneLoader(World& world, Content& content);
    ~SceneLoader();

    static void addAlias(ObjectKeyAlias alias);

    // Starts building a scene document (already parsed); objects are staged, not yet entered.
    bool begin(const std::string& relativeFile, std::shared_ptr<const nlohmann::json> doc);
    // Physics steps per second the scene asks for ("physicsRate"), 0 when it leaves the engine's
    // own. A voice mode asks for one step per displayed frame, so no frame passes without the
    // voice acting on the character.
    static constexpr int kMinPhysicsRate = 10;
    static constexpr int kMaxPhysicsRate = 240;
    int physicsRate() const { return physicsRate_; }
    // Builds up to `maxObjects` top-level entries. Returns true when finished or failed.
    bool step(int maxObjects);
    bool finished() const { return finished_; }
    float fraction() const;
    const std::optional<LoadError>& error() const { return error_; }
    // The staged roots, ready for World::enterStaged (empty after an error).
    const std::vector<ObjectHandle>& roots() const { return roots_; }
    // The roots were entered into the world; the loader no longer owns them.
    void markEntered() { roots_.clear(); }

    // Builds one copy of a template, staged, with its references resolved.
    Result<Object*> buildTemplate(const std::string& name, Object* parent = nullptr);

private:
    friend struct BuildScope;
    bool fail(LoadError e);
    Object* buildObject(const nlohmann::json& desc, const std::string& ptr, BuildScope& scope, Object* parent);
    bool applyKeys(Object& o, const nlohmann::json& desc, const std::string& ptr, BuildScope& scope,
                   bool isTemplateInstance);
    bool applyComponent(Object& o, const nlohmann::json& desc, const std::string& ptr, BuildScope& scope,
                        const std::string& forcedType, bool patchExisting);
    bool resolve(BuildScope& scope);
    bool checkTemplate(const std::string& name, const std::string& file, const std::string& ptr);

    World& world_;
    Content& content_;
    std::string file_;
    std::shared_ptr<const nlohmann::json> doc_;
    std::unique_ptr<BuildScope> sceneScope_;
    int physicsRate_ = 0;
    size_t next_ = 0;
    size_t total_ = 0;
    bool finished_ = false;
    std::optional<LoadError> error_;
    std::vector<ObjectHandle> roots_;
    std::vector<std::string> templateStack_;
    int nesting_ = 0;
};

}  // namespace vox
