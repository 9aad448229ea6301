// The content folder: settings, the scene index, and parsed template files (cached).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/JsonRead.h"
#include "engine/scene/LoadError.h"

namespace vox {

class Content {
public:
    // `shippedRoot` is the game's own content folder, which a folder of other content (a test's,
    // a showcase) falls back on for fonts and sprites; empty: `root` itself.
    explicit Content(std::string root, std::string shippedRoot = {});
    ~Content();

    const std::string& root() const { return root_; }
    const std::string& shippedRoot() const { return shippedRoot_.empty() ? root_ : shippedRoot_; }
    // The path of a content file as shown in messages ("content/scenes/Game.json").
    std::string displayPath(const std::string& relative) const;
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }
    // Whether `relative` names a place inside the content folder (not above it, not elsewhere
    // by an absolute path).
    bool holds(const std::string& relative) const;

    // content/settings.json (an empty object when missing); error() tells what went wrong.
    const nlohmann::json& settings() const;
    const std::optional<LoadError>& settingsError() const { return settingsError_; }
    // A wrong value found in the settings by whoever reads it ("/ignoreLayerPairs/0: unknown
    // layer"): logged as an error line and kept as the settings' error, so the game does not
    // start on it, as it does not start on a bad scene.
    void settingsProblem(const std::string& problem);

    // Scenes in build order, from content/scenes/index.json.
    const std::vector<std::string>& sceneIndex() const { return scenes_; }
    int sceneBuildIndex(const std::string& name) const;

    // Layer names from settings ("layers": [...]); index 0 is "Default".
    int layerIndex(const std::string& name) const;
    const std::vector<std::string>& layerNames() const { return layers_; }

    // Reads and parses a JSON file.
    JsonDoc readJson(const std::string& relative) const;
    // A template file, parsed once and kept.
    JsonDoc templateJson(const std::string& name);
    // content/catalogue.json, the lists that repeat entries of scene files name (an empty object
    // when neither this folder nor the shipped one has the file), or its fault.
    Result<const nlohmann::json*> catalogue();
    // What the game requires of its catalogue, checked when it is first read; a fault found is the
    // catalogue's load error (and so that of every scene that reads it).
    using CatalogueCheck = Status (*)(const nlohmann::json& doc, const std::string& file);
    static void setCatalogueCheck(CatalogueCheck check);
    // Outcome of the first check of a template (built once, aside, and thrown away).
    std::map<std::string, std::optional<LoadError>>& templateChecks() { return templateChecks_; }

  private:
    std::string root_;
    std::string shippedRoot_;
    std::unique_ptr<nlohmann::json> settings_;
    std::optional<LoadError> settingsError_;
    std::vector<std::string> scenes_;
    std::vector<std::string> layers_;
    std::map<std::string, std::shared_ptr<const nlohmann::json>> templates_;
    std::map<std::string, std::optional<LoadError>> templateChecks_;
    std::shared_ptr<const nlohmann::json> catalogue_;
    std::optional<LoadError> catalogueError_;
};

}  // namespace vox
