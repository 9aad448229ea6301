// The UI on the canvas: draws every widget in hierarchy order over the world, and takes pointer,
// touch, key and text input before anything behind the widgets does. Each pointer (the mouse and
// every finger) holds its own press, so two fingers can hold two buttons. The object of the widget
// a press lands on gets its components' press calls (onPressBegin, onPressEnd) as an object with
// a collider does in the world.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Module.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Canvas.h"

namespace vox {

class Dropdown;
class Engine;
class InputModule;
class Painter;
class TextField;
class Widget;

class UiModule : public Module, public InputRouter {
  public:
    explicit UiModule(Engine& engine);
    ~UiModule() override;

    // The widgets in drawing order with their rectangles, as laid out now.
    struct Entry {
        Object* object;
        Rect rect;
        std::vector<Widget*> widgets;
    };
    std::vector<Entry> layout() const;
    void draw(Painter& p);
    // The interactive widget a press at `p` would go to (nullptr: none, or a blocking widget
    // that is not interactive).
    Widget* widgetAt(Vec2 p) const;

    // Focus moved with a game controller's d-pad (or stick) from button to button, A clicks the
    // focused one; a ring shows it. The game turns it off where the pad steers the play.
    void setPadNavigation(bool on) { padNavigation_ = on; }
    bool padNavigation() const { return padNavigation_; }
    Object* padFocus() const { return padFocus_.get(); }

    // The scene's screens are prepared ahead: the text of each hidden UI object that holds a
    // screen's worth of widgets, under a shown parent, is drawn unseen (Painter::prepare), one
    // screen a frame in turn while nothing pops in, at its own size as its first frame shows it.
    // Its first showing then renders no text, and the text stays made while it is prepared so.
    // (The menu does not ask for it: with screens drawn through a layer and frames held back
    // for new text, it saved no long frame, and the text it keeps costs memory in every run.)
    void prepareScreensAhead();
    size_t screensAhead() const { return ahead_.size(); }

    void setFocus(TextField* field);
    TextField* focus() const;
    void setOpenList(Dropdown* d);

    // InputRouter
    bool pointerDown(int pointer, Vec2 canvas) override;
    void pointerMove(int pointer, Vec2 canvas) override;
    void pointerUp(int pointer, Vec2 canvas) override;
    bool key(const InputEvent& e) override;
    void text(const std::string& utf8) override;
    bool editingText() const override;
    std::optional<Vec2> pressPoint(const Object& o) const override;

    // Module
    void beforeFrame(Engine& engine) override;
    void sceneUnloading(Engine& engine) override;

  private:
    struct Capture {
        ObjectHandle object;
        uint64_t serial = 0;
    };
    Widget* resolve(const Capture& c) const;
    // The root UI objects in drawing order.
    std::vector<Object*> roots() const;
    void prepareNextScreen(Painter& p);
    // Whether a widget at `p` blocks the press; `handler` is the interactive widget it goes to
    // and `hitObject` (when asked) the object of the widget that was hit.
    bool hitTest(Vec2 p, const std::vector<Entry>& entries, Widget** handler,
                 Object** hitObject = nullptr) const;
    void endObjectPress(int pointer);
    void padNavigate();
    // The buttons a pad could reach now: shown, clickable and not covered at their centres.
    std::vector<std::pair<Object*, Rect>> padTargets(const std::vector<Entry>& entries) const;
    void cancelAll();
    std::vector<ObjectHandle> ahead_;
    size_t nextAhead_ = 0;

    Engine& engine_;
    InputModule* input_ = nullptr;
    std::map<int, Capture> captures_;
    std::map<int, ObjectHandle> objectPresses_;  // the object each pointer's press began on
    Capture focus_;
    Capture openList_;
    bool padNavigation_ = true;
    ObjectHandle padFocus_;
    Vec2 lastStick_{};
};


}  // namespace vox
