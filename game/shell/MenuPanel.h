// A screen or panel of the menu that buttons open and close: Open shows the panel and the objects
// that open with it, Close hides them all.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class MenuPanel : public vox::Behaviour {
  public:
    vox::ObjectHandle panel;               // what opens (this object when unset)
    std::vector<vox::ObjectHandle> along;  // opened and closed with it

    void visitFields(vox::FieldVisitor& v) override;

    void Open();
    void Close();
    void Toggle();

    bool isOpen() const;

  private:
    vox::Object& target() const;
};

}  // namespace game
