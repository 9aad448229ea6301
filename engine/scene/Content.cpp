// Reading the content folder.
#include "engine/scene/Content.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/JsonRead.h"
#include "engine/scene/Repeat.h"

namespace vox {

using nlohmann::json;

// Settings, layer names and the scene index are read once, here, and later questions about them
// are answered from memory. Templates and the catalogue are read when first asked for and then
// kept; a template has its repeats expanded from the catalogue's lists, so a faulty catalogue also
// fails each template not yet kept. Settings problems are all logged, but just the first is stored
// as the settings' error.
Content::Content(std::string root, std::string shippedRoot)
    : root_(std::move(root)),
      shippedRoot_(std::move(shippedRoot)),
      settings_(std::make_unique<json>(json::object())) {
    if (JsonDoc s = readJson("settings.json")) {
        if ((*s)->is_object())
            *settings_ = **s;
        else
            settingsError_ = LoadError{displayPath("settings.json"), "", "expected an object"};
    } else {
        settingsError_ = s.error();
    }
    // The cases above set the error without logging it, while settingsProblem logs for itself.
    // Below the layer checks this line would log their first problem twice.
    if (settingsError_) log::error(settingsError_->text());
    layers_ = {"Default"};
    if (auto it = settings_->find("layers"); it != settings_->end()) {
        if (!it->is_array()) settingsProblem("/layers: expected a list of layer names");
        else layers_.clear();
        for (size_t i = 0; it->is_array() && i < it->size(); ++i) {
            if ((*it)[i].is_string())
                layers_.push_back((*it)[i].get<std::string>());
            else
                settingsProblem("/layers/" + std::to_string(i) + ": expected a layer name");
        }
        // Keeps index 0 for "Default": ["Ground", "Water"] becomes Default 0, Ground 1, Water 2.
        // Entries that are not strings were dropped, so later names move up.
        if (layers_.empty() || layers_[0] != "Default") layers_.insert(layers_.begin(), "Default");
    }
    if (JsonDoc index = readJson("scenes/index.json")) {
        const std::shared_ptr<const json>& idx = *index;
        // Takes either an object with a "scenes" list or the bare list. Build indices count the
        // string entries only.
        const json* list = idx->is_object() && idx->contains("scenes") ? &(*idx)["scenes"] : idx.get();
        if (list->is_array())
            for (auto& s : *list)
                if (s.is_string()) scenes_.push_back(s.get<std::string>());
    }
}

Content::~Content() = default;

bool Content::holds(const std::string& relative) const {
    namespace fs = std::filesystem;
    // By the name alone: what the folder itself links to is the content's own business.
    const fs::path p = fs::path(relative).lexically_normal();
    // Judged after normalizing: "scenes/../a.json" becomes "a.json" and is accepted, "a/../../b"
    // becomes "../b" and is refused. The root name test catches Windows paths such as "C:a", which
    // are not absolute.
    if (relative.empty() || p.is_absolute() || p.has_root_name() || p.empty()) return false;
    const std::string first = p.begin()->string();
    return first != ".." && first != ".";
}

void Content::settingsProblem(const std::string& problem) {
    LoadError e{displayPath("settings.json"), "", problem};
    log::error(e.text());
    if (!settingsError_) settingsError_ = std::move(e);
}

std::string Content::displayPath(const std::string& relative) const { return "content/" + relative; }

const json& Content::settings() const { return *settings_; }

int Content::sceneBuildIndex(const std::string& name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i] == name) return int(i);
    return -1;
}

int Content::layerIndex(const std::string& name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == name) return int(i);
    return -1;
}

JsonDoc Content::readJson(const std::string& relative) const {
    return readJsonFile(path(relative), displayPath(relative));
}

JsonDoc Content::templateJson(const std::string& name) {
    auto it = templates_.find(name);
    if (it != templates_.end()) return it->second;
    // The name becomes part of a file path, so separators and ".." are refused, with the same
    // message as a template that does not exist.
    bool safe = !name.empty() && name.find("..") == std::string::npos && name.find('/') == std::string::npos &&
                name.find('\\') == std::string::npos;
    if (!safe) return Error::because("no template '" + name + "'");
    bool missing = false;
    JsonDoc file = readJsonFile(path("templates/" + name + ".json"),
                                displayPath("templates/" + name + ".json"), &missing);
    if (!file) return missing ? Error::because("no template '" + name + "'") : file.error();
    Result<const json*> lists = catalogue();
    if (!lists) return lists.error();
    JsonDoc j = expandRepeats(*file, *lists, displayPath("templates/" + name + ".json"));
    // Only a successful expansion is kept; after a failure the next request reads the file again.
    if (j) templates_[name] = *j;
    return j;
}

namespace {
Content::CatalogueCheck& catalogueCheck() {
    // One check shared by all Content objects.
    static Content::CatalogueCheck check = nullptr;
    return check;
}
}  // namespace

void Content::setCatalogueCheck(CatalogueCheck check) {
    // Must be set before the first catalogue() call, since a catalogue already kept is not checked
    // again.
    catalogueCheck() = check;
}

Result<const json*> Content::catalogue() {
    static const json kNone = json::object();
    // A fault is remembered like a good document, so the file is not read again. A missing file is
    // not remembered and is looked for on each call.
    if (catalogueError_) return *catalogueError_;
    if (catalogue_) return catalogue_.get();
    const std::string file = "catalogue.json";
    std::string at = path(file);
    std::error_code ec;
    // The shipped file stands in only when this folder has none; a malformed file of its own is
    // reported, not replaced.
    if (!std::filesystem::exists(at, ec)) at = shippedRoot() + "/" + file;
    bool missing = false;
    JsonDoc read = readJsonFile(at, displayPath(file), &missing);
    if (!read && missing) return &kNone;
    LoadError e = read ? LoadError{} : read.error();
    std::shared_ptr<const json> doc = read ? *read : nullptr;
    if (doc && !doc->is_object()) {
        doc = nullptr;
        e = {displayPath(file), "", "expected an object of lists"};
    }
    // Runs after the object test, so the check can rely on getting an object.
    if (doc && catalogueCheck()) {
        if (Status checked = catalogueCheck()(*doc, displayPath(file)); !checked) {
            doc = nullptr;
            e = checked.error();
        }
    }
    if (!doc) {
        catalogueError_ = e;
        return e;
    }
    catalogue_ = doc;
    return catalogue_.get();
}

}  // namespace vox
