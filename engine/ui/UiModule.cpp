// UI layout, drawing and input routing.
#include "engine/ui/UiModule.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/render/RenderModule.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widget.h"

namespace vox {

namespace {

// Lays out the active objects as entries from back to front, and uses that one order for drawing
// and, walked backwards, for finding what a press lands on. The list is built anew for each draw
// and hit test, so hidden or moved widgets need no bookkeeping. Widgets that must be remembered
// between events are kept as an object handle and component serial, resolved again at each use. A
// press runs from pointerDown through pointerMove to pointerUp, and beforeFrame ends it early if
// its widget is disabled or gone.
void visit(Object& o, const UiRect::Placement& parent, std::vector<UiModule::Entry>& out) {
    UiRect::Placement here = UiRect::placeIn(o, parent);
    UiModule::Entry e{&o, here.rect, {}};
    for (auto& c : o.components())
        if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->isActiveAndEnabled())
            e.widgets.push_back(w);
    // Added before the children are visited, so children draw over their parent and are hit before
    // it. An object without widgets gets no entry, but its placement still carries down to its
    // children.
    if (!e.widgets.empty()) out.push_back(std::move(e));
    for (const ObjectHandle& h : o.children())
        if (Object* child = h.get(); child && child->activeInHierarchy()) visit(*child, here, out);
}

// Gives the first match in component order. A slider that is not interactable still qualifies: it
// receives the press and ignores it itself.
Widget* interactiveOn(const Object& o) {
    for (auto& c : o.components())
        if (auto* w = dynamic_cast<Widget*>(c.get());
            w && w->interactive() && w->isActiveAndEnabled())
            return w;
    return nullptr;
}

}  // namespace

UiModule::UiModule(Engine& engine) : engine_(engine) {
    input_ = engine.module<InputModule>();
    if (input_) input_->setRouter(this);
    if (auto* r = engine.module<RenderModule>()) r->setCanvasPass([this](Painter& p) { draw(p); });
}

UiModule::~UiModule() {
    // The router and the canvas pass both refer to this module, so they are withdrawn before it
    // goes.
    if (input_) input_->setRouter(nullptr);
    if (auto* r = engine_.module<RenderModule>()) r->setCanvasPass(nullptr);
}

std::vector<UiModule::Entry> UiModule::layout() const {
    std::vector<std::pair<int, Object*>> roots;
    for (Object* o : engine_.world().objects())
        if (!o->parent() && o->activeInHierarchy() && !o->destroying()) {
            const UiRect* r = o->get<UiRect>();
            roots.push_back({r ? r->order() : 0, o});
        }
    // Lower orders come first and so lie underneath. Roots of equal order, including those without
    // a UiRect, which count as 0, must keep the world's order; an unstable sort could shuffle
    // them.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Entry> out;
    for (auto& [_, r] : roots) visit(*r, UiRect::Placement{}, out);
    return out;
}

void UiModule::draw(Painter& p) {
    for (const Entry& e : layout())
        for (Widget* w : e.widgets) w->draw(p, e.rect);
    // Drawn last to lie over all the widgets, matching pointerDown, which offers a press to the
    // open list first.
    if (auto* d = dynamic_cast<Dropdown*>(resolve(openList_)); d && d->isActiveAndEnabled())
        d->drawList(p);
}

bool UiModule::hitTest(Vec2 p, const std::vector<Entry>& entries, Widget** handler,
                       Object** hitObject) const {
    *handler = nullptr;
    // The topmost blocking object decides alone. A picture with no interactive widget on it or
    // above it in the hierarchy still returns true with a null handler, so the press does not
    // reach what lies behind.
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        bool blocked = std::any_of(e->widgets.rbegin(), e->widgets.rend(), [&](Widget* w) {
            return w->blocksPointer() && w->hit(p, e->rect);
        });
        if (!blocked) continue;
        if (hitObject) *hitObject = e->object;
        // The press goes to the nearest interactive widget: on this object, or on one above it
        // (a label on a button presses the button).
        for (const Object* o = e->object; o; o = o->parent())
            if (Widget* w = interactiveOn(*o)) {
                *handler = w;
                break;
            }
        return true;
    }
    return false;
}

Widget* UiModule::widgetAt(Vec2 p) const {
    Widget* w = nullptr;
    hitTest(p, layout(), &w);
    return w;
}

Widget* UiModule::resolve(const Capture& c) const {
    Object* o = c.object.get();
    if (!o) return nullptr;
    // The serial tells apart several widgets on one object, and a removed component is not
    // returned even while its object lives.
    for (auto& comp : o->components())
        if (comp->serial() == c.serial && !comp->removed())
            return dynamic_cast<Widget*>(comp.get());
    return nullptr;
}

void UiModule::setFocus(TextField* field) {
    // Only the module's record and the text input change here; the field's own focused_ flag is
    // kept by TextField::focus and endEdit.
    focus_ = field ? Capture{field->objectHandle(), field->serial()} : Capture{};
    if (input_) input_->setTextInputActive(field != nullptr);
}

TextField* UiModule::focus() const {
    return dynamic_cast<TextField*>(resolve(focus_));
}

void UiModule::setOpenList(Dropdown* d) {
    openList_ = d ? Capture{d->objectHandle(), d->serial()} : Capture{};
}

bool UiModule::pointerDown(int pointer, Vec2 p) {
    // An open list is over everything: a press chooses from it or closes it.
    if (auto* d = dynamic_cast<Dropdown*>(resolve(openList_)); d && d->isOpen()) {
        d->listPressed(p);
        return true;
    }
    std::vector<Entry> entries = layout();
    Widget* handler = nullptr;
    Object* hit = nullptr;
    bool blocked = hitTest(p, entries, &handler, &hit);
    // Must run before the new handler gets the press. endEdit clears the module's focus, so when
    // moving from one field to another the reverse order would take the keyboard from the new
    // field.
    if (TextField* f = focus(); f && handler != f) f->endEdit();
    if (handler) {
        captures_[pointer] = Capture{handler->objectHandle(), handler->serial()};
        // Passes the handler's own rectangle, since the object that was hit may be a child of it,
        // such as a label on a button.
        handler->pointerDown(pointer, p, handler->rect());
    }
    // The object under the press hears of it too, as an object with a collider does in the
    // world (a preview the player turns by dragging it).
    endObjectPress(pointer);
    // This goes to the object that was hit, not the handler's: pressing a label on a button calls
    // onPressBegin on the label's components and pointerDown on the button.
    if (hit) {
        ObjectHandle h = hit->handle();
        objectPresses_[pointer] = h;
        hit->world().forEachActiveComponent(*hit, [](Component& c) { c.onPressBegin(); });
    }
    return blocked;
}

void UiModule::endObjectPress(int pointer) {
    auto it = objectPresses_.find(pointer);
    if (it == objectPresses_.end()) return;
    ObjectHandle h = it->second;
    // Erased before the callbacks run, so a press ended again from inside one finds nothing. The
    // handle is copied first because erasing destroys the entry.
    objectPresses_.erase(it);
    // The end goes to the object the press began on, wherever the pointer is now.
    if (Object* o = h.get())
        o->world().forEachActiveComponent(*o, [](Component& c) { c.onPressEnd(); });
}

void UiModule::pointerMove(int pointer, Vec2 p) {
    auto it = captures_.find(pointer);
    if (it == captures_.end()) return;
    if (Widget* w = resolve(it->second)) w->pointerDrag(pointer, p, w->rect());
}

void UiModule::pointerUp(int pointer, Vec2 p) {
    endObjectPress(pointer);
    auto it = captures_.find(pointer);
    if (it == captures_.end()) return;
    Capture c = it->second;
    // The capture is dropped before the widget hears of the release, so beforeFrame cannot cancel
    // the same press afterwards.
    captures_.erase(it);
    Widget* w = resolve(c);
    if (!w) return;
    // A click counts only when the press is let go over the widget it began on.
    bool inside = widgetAt(p) == w;
    w->pointerUp(pointer, p, w->rect(), inside);
}

bool UiModule::key(const InputEvent& e) {
    TextField* f = focus();
    // Without a focused field this is false, which leaves the key unclaimed.
    return f && f->key(e);
}

void UiModule::text(const std::string& utf8) {
    if (TextField* f = focus()) f->type(utf8);
}

bool UiModule::editingText() const {
    return focus() != nullptr;
}

std::optional<Vec2> UiModule::pressPoint(const Object& o) const {
    // Any widget counts here, even a disabled one; an object without widgets gives no point.
    for (auto& c : o.components())
        if (dynamic_cast<Widget*>(c.get())) return UiRect::place(o).rect.center();
    return std::nullopt;
}

void UiModule::beforeFrame(Engine&) {
    // Presses held by widgets that were hidden end now (a hold button stops what it held).
    for (auto it = captures_.begin(); it != captures_.end();) {
        Widget* w = resolve(it->second);
        if (w && w->isActiveAndEnabled()) {
            ++it;
            continue;
        }
        int pointer = it->first;
        // Taking the next iterator from erase keeps the loop valid. A destroyed widget resolves to
        // null, so its capture is just dropped; a disabled one is told of the cancel.
        it = captures_.erase(it);
        if (w) w->pointerCancel(pointer);
    }
    // Catches a focused field that no longer resolves, so text input does not stay on for it. The
    // null check avoids switching it off again on every frame without focus.
    if (!focus() && !focus_.object.isNull()) setFocus(nullptr);
}

void UiModule::cancelAll() {
    // Held presses are forgotten without pointerCancel or onPressEnd, and the focus is dropped
    // without end-edit, so no handlers are called for them while the scene unloads.
    captures_.clear();
    objectPresses_.clear();
    openList_ = {};
    setFocus(nullptr);
}

void UiModule::sceneUnloading(Engine&) {
    cancelAll();
}

UiModule* activeUi() {
    Engine* e = Engine::currentOrNull();
    return e ? e->module<UiModule>() : nullptr;
}

}  // namespace vox
