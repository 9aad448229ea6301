// A short line over the menu that says what a purchase, a claim or a promo code just did
// ("+30 кристаллов", "Сундук куплен", "Код уже использован"): shown for `seconds` of real time,
// the newest line replacing the one before.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace game {

class Toast : public vox::Behaviour {
  public:
    vox::ObjectHandle view;    // what shows and hides
    vox::Ref<vox::Text> line;  // the words
    float seconds = 1.7f;

    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // Says `text` on the scene's toast; nothing where the scene has none.
    static void say(const std::string& text);
    // What the scene's toast says now ("" while hidden).
    static std::string showing();

  private:
    void show(const std::string& text);
    double until_ = 0;
    inline static vox::Ref<Toast> instance_;
};

}  // namespace game
