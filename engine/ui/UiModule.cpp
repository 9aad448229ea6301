// UI layout, drawing and input routing.
#include "engine/ui/UiModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderModule.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widget.h"

namespace vox {

namespace {

// A screen scaled as a whole (popping in) is drawn through a layer when it holds at least this
// many widgets, or text laid out by its box (wrapped or fitted, rendered anew for every width
// it passes through): a few other pieces cost less drawn scaled than through a picture.
constexpr size_t kLayerWidgets = 8;

// An object scaled evenly by its own scale, and not 1.
bool scaledAsOne(const Object& o) {
    const Vec3 s = o.localScale();
    return o.get<UiRect>() && s.x > 0 && std::fabs(s.x - s.y) < 1e-5f && std::fabs(s.x - 1) > 1e-5f;
}

// The layout as drawn: a subtree scaled as one is laid out at its own size, its entries
// [first, last) drawn through a layer scaled about its pivot.
struct DrawnLayer {
    size_t first = 0, last = 0;
    Vec2 pivot;
    float scale = 1;
    uint64_t key = 0;
};

void visitDrawn(Object& o, const UiRect::Placement& parent, std::vector<UiModule::Entry>& out,
                std::vector<DrawnLayer>* layers, bool inLayer = false);

// `o` placed at `here`, and its children.
void visitPlaced(Object& o, const UiRect::Placement& here, std::vector<UiModule::Entry>& out,
                 std::vector<DrawnLayer>* layers, bool inLayer) {
    UiModule::Entry e{&o, here.rect, {}};
    for (auto& c : o.components())
        if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->isActiveAndEnabled())
            e.widgets.push_back(w);
    if (!e.widgets.empty()) out.push_back(std::move(e));
    for (const ObjectHandle& h : o.children())
        if (Object* child = h.get(); child && child->activeInHierarchy())
            visitDrawn(*child, here, out, layers, inLayer);
}

// With `layers`, a subtree scaled as one is laid out at its own size and noted as a layer; in
// it, what pops in with it is laid out at rest too (its picture is made once, as prepared).
void visitDrawn(Object& o, const UiRect::Placement& parent, std::vector<UiModule::Entry>& out,
                std::vector<DrawnLayer>* layers, bool inLayer) {
    if (inLayer && scaledAsOne(o)) {
        visitPlaced(o, UiRect::placeIn(o, parent, false), out, nullptr, true);
        return;
    }
    if (layers && scaledAsOne(o)) {
        const size_t first = out.size();
        const UiRect::Placement rest = UiRect::placeIn(o, parent, false);
        visitPlaced(o, rest, out, nullptr, true);
        const bool boxedText = std::any_of(out.begin() + std::ptrdiff_t(first), out.end(),
                                           [](const UiModule::Entry& e) {
                                               return std::any_of(e.widgets.begin(), e.widgets.end(), [](Widget* w) {
                                                   auto* t = dynamic_cast<Text*>(w);
                                                   return t && (t->wrap() || t->fit());
                                               });
                                           });
        if (out.size() - first >= kLayerWidgets || boxedText) {
            const Vec2 pivot = o.get<UiRect>()->pivot();
            layers->push_back({first, out.size(),
                               {rest.rect.x + rest.rect.w * pivot.x, rest.rect.y + rest.rect.h * pivot.y},
                               o.localScale().x, uint64_t(reinterpret_cast<uintptr_t>(&o))});
            return;
        }
        out.erase(out.begin() + std::ptrdiff_t(first), out.end());
    }
    visitPlaced(o, UiRect::placeIn(o, parent), out, layers, false);
}

// A hidden subtree laid out at rest as it will show (its own hidden children left out).
void visitUnseen(Object& o, const UiRect::Placement& parent, std::vector<UiModule::Entry>& out) {
    UiRect::Placement here = UiRect::placeIn(o, parent, !scaledAsOne(o));
    UiModule::Entry e{&o, here.rect, {}};
    for (auto& c : o.components())
        if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->enabled()) e.widgets.push_back(w);
    if (!e.widgets.empty()) out.push_back(std::move(e));
    for (const ObjectHandle& h : o.children())
        if (Object* child = h.get(); child && child->activeSelf() && !child->destroying())
            visitUnseen(*child, here, out);
}

size_t widgetsUnder(const Object& o) {
    size_t n = 0;
    for (auto& c : o.components())
        if (dynamic_cast<const Widget*>(c.get())) ++n;
    for (const ObjectHandle& h : o.children())
        if (const Object* child = h.get(); child && child->activeSelf()) n += widgetsUnder(*child);
    return n;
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
    std::vector<Entry> out;
    for (Object* r : roots()) visitDrawn(*r, UiRect::Placement{}, out, nullptr);
    return out;
}

std::vector<Object*> UiModule::roots() const {
    std::vector<std::pair<int, Object*>> roots;
    for (Object* o : engine_.world().objects())
        if (!o->parent() && o->activeInHierarchy() && !o->destroying()) {
            const UiRect* r = o->get<UiRect>();
            roots.push_back({r ? r->order() : 0, o});
        }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Object*> out;
    for (auto& [_, r] : roots) out.push_back(r);
    return out;
}

void UiModule::prepareScreensAhead() {
    ahead_.clear();
    nextAhead_ = 0;
    for (Object* o : engine_.world().objects()) {
        if (o->activeSelf() || o->destroying() || !o->get<UiRect>()) continue;
        if (const Object* parent = o->parent(); parent && !parent->activeInHierarchy()) continue;
        if (widgetsUnder(*o) >= kLayerWidgets) ahead_.push_back(o->handle());
    }
}

void UiModule::prepareNextScreen(Painter& p) {
    for (size_t tries = 0; tries < ahead_.size(); ++tries) {
        Object* o = ahead_[nextAhead_ % ahead_.size()].get();
        ++nextAhead_;
        if (!o || o->activeSelf() || o->destroying()) continue;  // gone, or showing
        const Object* parent = o->parent();
        if (parent && !parent->activeInHierarchy()) continue;
        std::vector<Entry> entries;
        visitUnseen(*o, parent ? UiRect::place(*parent) : UiRect::Placement{}, entries);
        // Its text: what costs its first frame most to make, and little to keep. Its pictures
        // stay to be made when it shows (kept for every screen they would cost more memory than
        // they save time; the layer it pops in through draws them once).
        p.prepare([&](Painter& q) {
            for (const Entry& e : entries)
                for (Widget* w : e.widgets)
                    if (dynamic_cast<Text*>(w)) w->draw(q, e.rect);
        });
        return;
    }
}

void UiModule::draw(Painter& p) {
    std::vector<Entry> entries;
    std::vector<DrawnLayer> layers;
    for (Object* r : roots()) visitDrawn(*r, UiRect::Placement{}, entries, &layers);
    auto layer = layers.begin();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (layer != layers.end() && layer->first == i) p.beginLayer();
        for (Widget* w : entries[i].widgets) w->draw(p, entries[i].rect);
        if (layer != layers.end() && layer->last == i + 1) {
            p.endLayer(layer->key, layer->pivot, layer->scale);
            ++layer;
        }
    }
    if (layers.empty() && !ahead_.empty()) prepareNextScreen(p);
    if (auto* d = dynamic_cast<Dropdown*>(resolve(openList_)); d && d->isActiveAndEnabled())
        d->drawList(p);
    if (!padNavigation_) return;
    if (Object* f = padFocus_.get(); f && f->activeInHierarchy())
        for (const Entry& e : layout())
            if (e.object == f) {
                // The focus ring: four bars just outside the button.
                const Rect& r = e.rect;
                const float t = 6, g = 4;
                const Color ring{1, 0.84f, 0.25f, 1};
                p.fillRect({r.x - g - t, r.y - g - t, r.w + 2 * (g + t), t}, ring);
                p.fillRect({r.x - g - t, r.y + r.h + g, r.w + 2 * (g + t), t}, ring);
                p.fillRect({r.x - g - t, r.y - g, t, r.h + 2 * g}, ring);
                p.fillRect({r.x + r.w + g, r.y - g, t, r.h + 2 * g}, ring);
                break;
            }
}

std::vector<std::pair<Object*, Rect>> UiModule::padTargets(
    const std::vector<Entry>& entries) const {
    std::vector<std::pair<Object*, Rect>> out;
    for (const Entry& e : entries)
        for (Widget* w : e.widgets)
            if (auto* b = dynamic_cast<Button*>(w); b && b->interactable() && e.rect.w > 0) {
                Widget* at = nullptr;
                hitTest({e.rect.x + e.rect.w / 2, e.rect.y + e.rect.h / 2}, entries, &at);
                if (at == b) out.push_back({e.object, e.rect});
                break;
            }
    return out;
}

void UiModule::padNavigate() {
    if (!input_) return;
    // Each d-pad press, or the stick pushed past half way, is one step.
    Vec2 dir{};
    bool press = false;
    for (const InputEvent& e : input_->frameEvents()) {
        if (e.type == InputEvent::Type::PadDown) {
            if (e.pad == PadButton::Left) dir = {-1, 0};
            if (e.pad == PadButton::Right) dir = {1, 0};
            if (e.pad == PadButton::Up) dir = {0, 1};
            if (e.pad == PadButton::Down) dir = {0, -1};
            if (e.pad == PadButton::A) press = true;
        } else if (e.type == InputEvent::Type::PadStick) {
            auto flick = [](float now, float before) {
                return std::abs(now) > 0.5f && std::abs(before) <= 0.5f ? (now > 0 ? 1.f : -1.f)
                                                                        : 0.f;
            };
            Vec2 f{flick(e.position.x, lastStick_.x), flick(e.position.y, lastStick_.y)};
            if (f.x != 0 || f.y != 0) dir = f;
            lastStick_ = e.position;
        }
    }
    if (!padNavigation_ || (dir.x == 0 && dir.y == 0 && !press)) return;
    std::vector<std::pair<Object*, Rect>> targets = padTargets(layout());
    auto centre = [](const Rect& r) { return Vec2{r.x + r.w / 2, r.y + r.h / 2}; };
    const auto current = std::find_if(targets.begin(), targets.end(),
                                      [&](const auto& t) { return t.first == padFocus_.get(); });
    if (current == targets.end()) {
        // Nothing focused yet (or it went away): the first press picks the button nearest the
        // middle of the screen.
        padFocus_ = {};
        float best = 0;
        const Vec2 mid{kCanvasWidth / 2.0f, kCanvasHeight / 2.0f};
        for (const auto& [o, r] : targets) {
            Vec2 d = centre(r) - mid;
            float dist = d.x * d.x + d.y * d.y;
            if (padFocus_.isNull() || dist < best) padFocus_ = o->handle(), best = dist;
        }
        return;
    }
    if (press) {
        if (auto* b = current->first->get<Button>()) b->click();
        return;
    }
    // The nearest button that way, straying sideways counting three times as much.
    const Vec2 from = centre(current->second);
    Object* next = nullptr;
    float best = 0;
    for (const auto& [o, r] : targets) {
        if (o == current->first) continue;
        Vec2 d = centre(r) - from;
        float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1) continue;
        float aside = std::abs(d.x * dir.y - d.y * dir.x);
        float cost = along + 3 * aside;
        if (!next || cost < best) next = o, best = cost;
    }
    if (next) padFocus_ = next->handle();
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
        it = captures_.erase(it);
        if (w) w->pointerCancel(pointer);
    }
    if (!focus() && !focus_.object.isNull()) setFocus(nullptr);
    padNavigate();
}

void UiModule::cancelAll() {
    captures_.clear();
    objectPresses_.clear();
    openList_ = {};
    padFocus_ = {};
    setFocus(nullptr);
}

void UiModule::sceneUnloading(Engine&) {
    cancelAll();
    ahead_.clear();
}


}  // namespace vox
