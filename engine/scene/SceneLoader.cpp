// Scene and template files into staged objects.
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/core/World.h"
#include "engine/scene/Content.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/Repeat.h"

namespace vox {

using nlohmann::json;

// Ids and references of one file: "@id" always means an object of the same file.
struct BuildScope {
    std::string file;  // display path
    // An id points to the object that carries it. resolve() looks up references here, so two
    // files, or two copies of one template, can use the same id without meeting.
    std::map<std::string, ObjectHandle> ids;
    // Filled by the field reader in applyComponent() and worked off by resolve(). The entries
    // point into the components being built, so those have to stay at their address until then.
    std::vector<PendingRef> refs;
    // Each pair is the template's name and the JSON pointer of the field that names it.
    std::vector<std::pair<std::string, std::string>> templates;  // TemplateRef fields to check
};

namespace {
// Counts one level of nesting for as long as it lives.
struct Nested {
    int& depth;
    // The limit itself still passes: with kMaxNesting at 100, the 100th level is built and the
    // 101st is refused. The destructor takes the level back on every early return too.
    explicit Nested(int& d) : depth(++d) {}
    ~Nested() { --depth; }
    bool tooDeep() const { return depth > SceneLoader::kMaxNesting; }
};
std::string tooDeepMessage() {
    return "nested too deeply (more than " + std::to_string(SceneLoader::kMaxNesting) +
           " objects and template copies inside one another)";
}
std::vector<ObjectKeyAlias>& aliases() {
    // One list shared by all loaders, made on first use, so an alias can be added before any
    // loader exists.
    static std::vector<ObjectKeyAlias> a;
    return a;
}
// The pointer leads into the shared list and is good only until the next addAlias(), which may
// move the entries. applyKeys() asks here last, so an alias named like a built-in key is not
// reached.
const ObjectKeyAlias* findAlias(const std::string& key) {
    for (auto& a : aliases())
        if (a.key == key) return &a;
    return nullptr;
}
// Goes character by character, so the "~" of a "~1" just written is not escaped again: "a/b~c"
// becomes "a~1b~0c".
std::string esc(const std::string& key) {  // JSON pointer escaping
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}
}  // namespace

void SceneLoader::addAlias(ObjectKeyAlias alias) {
    for (auto& a : aliases())
        if (a.key == alias.key) {
            // A key keeps one meaning: adding it again replaces the earlier alias.
            a = std::move(alias);
            return;
        }
    aliases().push_back(std::move(alias));
}

SceneLoader::SceneLoader(World& world, Content& content) : world_(world), content_(content) {}

SceneLoader::~SceneLoader() {
    // Roots still listed were not entered into the world and belong to the loader. After
    // markEntered() the list is empty and the objects stay.
    if (!roots_.empty()) world_.discardStaged(roots_);
}

// Keeps the first error and ignores later ones, ends the load and drops every root in roots_. It
// returns false so that callers can write "return fail(...)". Inside buildTemplate(), roots_ holds
// only that template's objects, so the scene's own are left alone.
bool SceneLoader::fail(LoadError e) {
    if (!error_) error_ = std::move(e);
    finished_ = true;
    world_.discardStaged(roots_);
    roots_.clear();
    return false;
}

// Checks the document's own keys and counts its entries, but builds nothing; step() does that.
// After a failure finished_ is set, so a later step() returns at once.
bool SceneLoader::begin(const std::string& relativeFile, std::shared_ptr<const json> doc) {
    file_ = content_.displayPath(relativeFile);
    Result<const json*> lists = content_.catalogue();
    if (!lists) return fail(lists.error());
    // Done before anything is counted, so total_ and the "/objects/N" pointers count the
    // written-out copies: after a leading repeat of 21, the next entry is "/objects/21". The
    // catalogue pointer may be null here.
    JsonDoc expanded = expandRepeats(std::move(doc), *lists, file_);
    if (!expanded) return fail(expanded.error());
    doc_ = std::move(*expanded);
    sceneScope_ = std::make_unique<BuildScope>();
    sceneScope_->file = file_;
    physicsRate_ = 0;
    const json& d = *doc_;
    if (!d.is_object()) return fail({file_, "", "expected an object with \"objects\""});
    for (auto& [k, v] : d.items()) {
        if (k == "format") {
            if (!v.is_number_integer() || v.get<int64_t>() != 1)
                return fail({file_, "/format", "unsupported format (expected 1)"});
        } else if (k == "physicsRate") {
            if (!v.is_number_integer() || v.get<int>() < kMinPhysicsRate ||
                v.get<int>() > kMaxPhysicsRate)
                return fail({file_, "/physicsRate",
                             "expected a whole number of steps per second (" +
                                 std::to_string(kMinPhysicsRate) + " to " +
                                 std::to_string(kMaxPhysicsRate) + ")"});
            physicsRate_ = v.get<int>();
        } else if (k != "objects") {
            return fail({file_, "/" + esc(k), "unknown key"});
        }
    }
    // contains() has to come first, because operator[] on a const json must not be used with a
    // missing key.
    if (!d.contains("objects") || !d["objects"].is_array()) return fail({file_, "/objects", "expected a list of objects"});
    total_ = d["objects"].size();
    next_ = 0;
    finished_ = false;
    return true;
}

// 5 of 20 entries give 0.25. An empty scene counts as complete, which also avoids dividing by
// zero.
float SceneLoader::fraction() const { return total_ == 0 ? 1.0f : float(next_) / float(total_); }

// Spreads the building over several calls: 25 entries at 10 a call return false, false, then true,
// with the references resolved in that last call. True also means failed, so the caller has to
// look at error().
bool SceneLoader::step(int maxObjects) {
    if (finished_) return true;
    const json& list = (*doc_)["objects"];
    for (int n = 0; n < maxObjects && next_ < total_; ++n, ++next_) {
        Object* o = buildObject(list[next_], "/objects/" + std::to_string(next_), *sceneScope_, nullptr);
        // buildObject() has already gone through fail(), so the error is stored and the load is
        // marked finished.
        if (!o) return true;
    }
    if (next_ < total_) return false;
    // Waits for the last entry, because a reference may name an object that stands later in the
    // file.
    if (!resolve(*sceneScope_)) return true;
    finished_ = true;
    return true;
}

// Builds the copy in a scope of its own and resolves it before returning. The returned object is
// not in roots_: without a parent, the caller has to keep track of it, as buildObject() does, or
// discard it, as checkTemplate() does.
Result<Object*> SceneLoader::buildTemplate(const std::string& name, Object* parent) {
    Nested level(nesting_);
    if (level.tooDeep()) return Error::because(tooDeepMessage());
    std::string tplFile = content_.displayPath("templates/" + name + ".json");
    // Catches a circle by name, long before the nesting limit: while "a" builds "b", the stack is
    // [a, b], and a copy of "a" inside "b" is refused.
    if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end())
        return Error{tplFile, "", "template '" + name + "' contains itself"};
    // This local holds the parsed document alive for as long as the reference below is used.
    JsonDoc doc = content_.templateJson(name);
    if (!doc) return doc.error();
    const json& d = **doc;
    if (!d.is_object() || !d.contains("object") || !d["object"].is_object())
        return Error{tplFile, "/object", "expected the template's object"};
    for (auto& [k, v] : d.items())
        if (k != "format" && k != "object") return Error{tplFile, "/" + esc(k), "unknown key"};
    BuildScope scope;
    scope.file = tplFile;
    templateStack_.push_back(name);
    // Error and roots are set aside so that a failure in here is recorded as this template's own
    // and drops only its objects. Without that, fail() would keep an older error and discard the
    // scene's roots as well.
    std::optional<LoadError> saved = std::move(error_);
    // Needed after the move: a moved-from optional still counts as holding a value, and fail()
    // would then not store a new error.
    error_.reset();
    std::vector<ObjectHandle> savedRoots = std::move(roots_);
    roots_.clear();
    Object* o = buildObject(d["object"], "/object", scope, parent);
    // The name is still on templateStack_ here, which checkTemplate() relies on when a template's
    // field names the template itself.
    if (o && !resolve(scope)) o = nullptr;
    templateStack_.pop_back();
    std::optional<Error> failed;
    if (!o) {
        failed = error_ ? *error_ : LoadError{tplFile, "", "could not be built"};
        for (auto& h : roots_)
            if (Object* r = h.get()) world_.discardStaged({r->handle()});
    }
    error_ = std::move(saved);
    roots_ = std::move(savedRoots);
    if (failed) return *failed;
    return o;
}

// Tests a template that a field only names, by building a trial copy and throwing it away. The
// outcome is kept in the content's templateChecks(), so further fields naming it don't build it
// again.
bool SceneLoader::checkTemplate(const std::string& name, const std::string& file, const std::string& ptr) {
    auto& checks = content_.templateChecks();
    auto it = checks.find(name);
    if (it == checks.end()) {
        if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end())
            return true;  // a template that copies itself is fine; it is being checked already
        Result<Object*> probe = buildTemplate(name);
        // The trial copy has no parent and is in no roots list, so it has to be dropped here.
        if (probe) world_.discardStaged({(*probe)->handle()});
        it = checks.emplace(name, probe.status().failure()).first;
    }
    if (!it->second) return true;
    LoadError e = *it->second;
    // A template that can't be found is blamed on the field that names it, and that place differs
    // for each user of the stored result. A fault inside the template keeps its own file and
    // pointer. The rfind() call tests how the message begins, so it depends on that wording.
    if (e.file.empty() || e.message.rfind("no template", 0) == 0) e = {file, ptr, e.message};
    return fail(e);
}

// The child of a template copy that a scene entry names, if the entry is a change to it.
static Object* templateChild(const std::vector<ObjectHandle>& children, const json& entry) {
    // An entry with its own "template" is a new child, even when its name matches one that is
    // there. Among children of the same name the first is taken.
    if (children.empty() || !entry.is_object() || entry.contains("template")) return nullptr;
    auto name = entry.find("name");
    if (name == entry.end() || !name->is_string()) return nullptr;
    for (const ObjectHandle& h : children)
        if (Object* c = h.get(); c && c->name() == name->get<std::string>()) return c;
    return nullptr;
}

// Returns null only after fail() has stored the error and dropped the roots, so callers just pass
// the failure on.
Object* SceneLoader::buildObject(const json& desc, const std::string& ptr, BuildScope& scope, Object* parent) {
    if (!desc.is_object()) {
        fail({scope.file, ptr, "expected an object"});
        return nullptr;
    }
    Object* o = nullptr;
    bool instance = desc.contains("template");
    if (instance) {
        const json& t = desc["template"];
        if (!t.is_string()) {
            fail({scope.file, ptr + "/template", "expected a template name"});
            return nullptr;
        }
        Result<Object*> copy = buildTemplate(t.get<std::string>(), parent);
        if (!copy) {
            LoadError err = copy.error();
            // An error without a file, such as too deep nesting, gets the place of the "template"
            // key that asked for the copy.
            if (err.file.empty()) err = {scope.file, ptr + "/template", err.message};
            fail(err);
            return nullptr;
        }
        o = *copy;
    } else {
        o = world_.create("Object", parent);
        world_.setStaged(o, true);
    }
    // Listed before its keys are applied, so that fail() also drops a half-built object. A
    // template's root is listed here too, since buildTemplate() has put the outer list back.
    // Children go with their root.
    if (!parent) roots_.push_back(o->handle());
    if (!applyKeys(*o, desc, ptr, scope, instance)) return nullptr;
    return o;
}

// Used for new objects, for template copies and for children changed inside a copy. Keys that are
// absent leave the object as it is, which is what lets an entry change only part of a copy. With
// isTemplateInstance, children are matched by name and components by type before new ones are
// added.
bool SceneLoader::applyKeys(Object& o, const json& desc, const std::string& ptr, BuildScope& scope,
                            bool isTemplateInstance) {
    Nested level(nesting_);
    if (level.tooDeep()) return fail({scope.file, ptr, tooDeepMessage()});
    for (auto& [key, v] : desc.items()) {
        std::string kp = ptr + "/" + esc(key);
        if (key == "template") continue;
        if (key == "id") {
            if (!v.is_string() || v.get<std::string>().empty()) return fail({scope.file, kp, "expected a string"});
            if (!scope.ids.emplace(v.get<std::string>(), o.handle()).second)
                return fail({scope.file, kp, "id '" + v.get<std::string>() + "' is used twice"});
        } else if (key == "name") {
            if (!v.is_string()) return fail({scope.file, kp, "expected a string"});
            o.setName(v.get<std::string>());
        } else if (key == "tag") {
            if (!v.is_string()) return fail({scope.file, kp, "expected a string"});
            o.setTag(v.get<std::string>());
        } else if (key == "layer") {
            // A value that isn't a string becomes -1 and so gets the same error as an unknown
            // name.
            int l = v.is_string() ? content_.layerIndex(v.get<std::string>()) : -1;
            if (l < 0) return fail({scope.file, kp, "unknown layer (see content/settings.json)"});
            o.setLayer(l);
        } else if (key == "active") {
            if (!v.is_boolean()) return fail({scope.file, kp, "expected true or false"});
            o.setActive(v.get<bool>());
        } else if (key == "survives") {
            if (!v.is_boolean()) return fail({scope.file, kp, "expected true or false"});
            if (v.get<bool>()) world_.markSurvivor(&o);
        } else if (key == "position" || key == "scale") {
            bool scale = key == "scale";
            float f[3] = {0, 0, 0};
            // Starting values for parts not given: a position has z 0, a scale has z 1, so a flat
            // [x, y] scale doesn't squash the object to nothing.
            if (scale) f[0] = f[1] = f[2] = 1;
            size_t bad = 0;
            VecRead got = VecRead::Ok;
            if (scale && v.is_number())
                got = jsonToFloat(v, f[0]) ? VecRead::Ok : VecRead::OutOfRange;
            else
                got = readJsonVec(v, f, 2, 3, bad);
            // A single number scales all axes alike: 2 becomes (2, 2, 2).
            if (scale && v.is_number()) f[1] = f[2] = f[0];
            // For a list the pointer goes on to the faulty part, such as "/position/1" for y; a
            // plain number has no index to add.
            if (got == VecRead::OutOfRange)
                return fail({scope.file, v.is_array() ? kp + "/" + std::to_string(bad) : kp,
                             kOutOfFloatRange});
            if (got == VecRead::Shape)
                return fail({scope.file, kp,
                             scale ? "expected a number, [x, y] or [x, y, z]"
                                   : "expected [x, y] or [x, y, z]"});
            if (scale)
                o.setLocalScale({f[0], f[1], f[2]});
            else
                o.setLocalPosition({f[0], f[1], f[2]});
        } else if (key == "rotation") {
            if (!v.is_number()) return fail({scope.file, kp, "expected a number"});
            float r = 0;
            if (!jsonToFloat(v, r)) return fail({scope.file, kp, kOutOfFloatRange});
            o.setLocalRotation(r);
        } else if (key == "components") {
            if (!v.is_array()) return fail({scope.file, kp, "expected a list of components"});
            for (size_t i = 0; i < v.size(); ++i)
                if (!applyComponent(o, v[i], kp + "/" + std::to_string(i), scope, "", isTemplateInstance))
                    return false;
        } else if (key == "children") {
            if (!v.is_array()) return fail({scope.file, kp, "expected a list of objects"});
            // In a template copy, an entry named like one of the template's own children
            // changes that child (its fields, an id to refer to it by) instead of adding one.
            std::vector<ObjectHandle> fromTemplate;
            // Taken before the loop adds anything, so an entry can change only the template's
            // children and not one added by an entry before it.
            if (isTemplateInstance) fromTemplate = o.children();
            for (size_t i = 0; i < v.size(); ++i) {
                std::string cp = kp + "/" + std::to_string(i);
                if (Object* existing = templateChild(fromTemplate, v[i])) {
                    // The child's "id" goes into the scope of the file with this entry, not the
                    // template's, so that file can refer to it. Passing true lets the entry reach
                    // further down, to the child's own children and components.
                    if (!applyKeys(*existing, v[i], cp, scope, true)) return false;
                } else if (!buildObject(v[i], cp, scope, &o)) {
                    return false;
                }
            }
        } else if (const ObjectKeyAlias* a = findAlias(key)) {
            if (a->list) {
                if (!v.is_array()) return fail({scope.file, kp, "expected a list"});
                // List entries always add components, even in a template copy. If they changed
                // existing ones, the second entry would overwrite the first, as both have the same
                // type.
                for (size_t i = 0; i < v.size(); ++i)
                    if (!applyComponent(o, v[i], kp + "/" + std::to_string(i), scope, a->componentType, false))
                        return false;
            } else if (v.is_object()) {
                if (!applyComponent(o, v, kp, scope, a->componentType, isTemplateInstance)) return false;
            } else if (!a->valueField.empty()) {
                // Turns the short form into the long one: "sprite": "hero" is read as {"sprite":
                // "hero"} when valueField is "sprite".
                json wrapped = json::object();
                wrapped[a->valueField] = v;
                if (!applyComponent(o, wrapped, kp, scope, a->componentType, isTemplateInstance)) return false;
            } else {
                return fail({scope.file, kp, "expected an object"});
            }
        } else {
            return fail({scope.file, kp, "unknown key"});
        }
    }
    return true;
}

// Finds or makes the component, lets it read its fields from the entry, refuses keys it didn't ask
// for and only then attaches it. An empty forcedType means that the entry's "type" decides.
bool SceneLoader::applyComponent(Object& o, const json& desc, const std::string& ptr, BuildScope& scope,
                                 const std::string& forcedType, bool patchExisting) {
    if (!desc.is_object()) return fail({scope.file, ptr, "expected an object"});
    std::string typeName = forcedType;
    if (typeName.empty()) {
        auto it = desc.find("type");
        if (it == desc.end() || !it->is_string()) return fail({scope.file, ptr + "/type", "expected a component type name"});
        typeName = it->get<std::string>();
    }
    const TypeInfo* info = TypeRegistry::instance().find(typeName);
    if (!info || !info->make) return fail({scope.file, ptr + "/type", "unknown component '" + typeName + "'"});
    Component* c = patchExisting ? o.getByTypeName(typeName) : nullptr;
    bool fresh = c == nullptr;
    // Owns a new component until it is attached, so each early return below frees it.
    std::unique_ptr<Component> made;
    if (fresh) {
        made = info->make(world_.engine());
        c = made.get();
    }
    JsonFieldReader reader(desc, ptr, scope.refs, scope.templates, &world_.engine());
    bool enabled = true;
    if (auto it = desc.find("enabled"); it != desc.end()) {
        if (!it->is_boolean()) return fail({scope.file, ptr + "/enabled", "expected true or false"});
        enabled = it->get<bool>();
    }
    // The component names its own fields to the reader, which fills them and puts references and
    // template names into the scope for resolve().
    c->visitFields(reader);
    if (reader.failed()) return fail({scope.file, reader.errorPointer(), reader.errorMessage()});
    // seen() holds the fields the component asked for, so a misspelt key is an error instead of
    // being silently ignored.
    for (auto& [k, _] : desc.items())
        if (k != "type" && k != "enabled" && !reader.seen().count(k))
            return fail({scope.file, ptr + "/" + esc(k), "unknown field '" + k + "' on " + typeName});
    // Moving the pointer leaves the component where it is, so c and the pending references into
    // its fields stay good.
    if (fresh) c = o.attach(std::move(made), typeid(*c));
    c->setEnabled(enabled);
    return true;
}

// Runs once all objects of a file exist. Each reference fills an object handle, a component
// reference or an operation binding, and the first that can't be filled fails the load.
bool SceneLoader::resolve(BuildScope& scope) {
    for (PendingRef& r : scope.refs) {
        auto it = scope.ids.find(r.id);
        Object* target = it == scope.ids.end() ? nullptr : it->second.get();
        if (!target) return fail({scope.file, r.pointer, "no object with id '" + r.id + "'"});
        if (r.object) {
            *r.object = target->handle();
        } else if (r.ref) {
            if (!r.ref->bind(target))
                return fail({scope.file, r.pointer, "object '" + r.id + "' has no " + r.ref->expected()});
        } else if (r.binding) {
            r.binding->target = target->handle();
            const Operation* op = nullptr;
            // Without a component name, the object is searched for one that offers the operation,
            // and op is set along with it. With a name, op is still null and is looked up on that
            // component's type next.
            Component* c = r.binding->component.empty() ? findOperationTarget(*target, r.binding->op, &op)
                                                        : target->getByTypeName(r.binding->component);
            if (c && !op && c->type()) op = c->type()->operation(r.binding->op, c);
            if (!c || !op)
                return fail({scope.file, r.pointer, "no operation '" + r.binding->op + "' on object '" + r.id + "'"});
            // Checked at load, so a wrong argument is reported at its place in the file and not
            // when the binding is used.
            if (r.binding->hasArg && !op->accepts(r.binding->arg))
                return fail({scope.file, r.pointer, "operation '" + r.binding->op + "' cannot take that argument"});
        }
    }
    for (auto& [name, ptr] : scope.templates)
        if (!checkTemplate(name, scope.file, ptr)) return false;
    scope.refs.clear();
    scope.templates.clear();
    return true;
}

}  // namespace vox
