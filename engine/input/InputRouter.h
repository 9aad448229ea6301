// The widgets' side of input: the input module offers each pointer and key event to the router
// first (the UI), and only what it leaves goes on to presses on object colliders.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

namespace vox {

class Object;

class InputRouter {
  public:
    virtual ~InputRouter() = default;
    // A press of the primary button (pointer kMousePointer) or of a finger; true when a widget
    // is under it, so nothing behind the widget is pressed.
    virtual bool pointerDown(int pointer, Vec2 canvas) = 0;
    virtual void pointerMove(int pointer, Vec2 canvas) = 0;
    virtual void pointerUp(int pointer, Vec2 canvas) = 0;
    // Keys and text while a text field is being edited; true when taken.
    virtual bool key(const InputEvent& e) = 0;
    virtual void text(const std::string& utf8) = 0;
    // Whether a text field has the keyboard (keys then do not reach the game).
    virtual bool editingText() const = 0;
    // The canvas point to press a widget's object at; nullopt when it has no widget.
    virtual std::optional<Vec2> pressPoint(const Object& o) const = 0;
};

}  // namespace vox
