// A screen or panel of the menu that buttons open and close: Open shows the panel and the objects
// that open with it, Close hides them all (the back key closes it too).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/shell/BackStep.h"

namespace game {

class MenuPanel : public vox::Behaviour, public BackStep {
  public:
    vox::ObjectHandle panel;               // what opens (this object when unset)
    std::vector<vox::ObjectHandle> along;  // opened and closed with it

    void visitFields(vox::FieldVisitor& v) override;

    void Open();
    void Close();
    void Toggle();

    bool isOpen() const;

    vox::Object* backTarget() override { return isOpen() ? &target() : nullptr; }
    void back() override { Close(); }

  private:
    vox::Object& target() const;
};

}  // namespace game
