// A text label on the UI canvas (or in the world). Game code only sets and reads its text.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace vox {

class Text : public Component {
public:
    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    void visitFields(FieldVisitor& v) override;

private:
    std::string text_;
};

}  // namespace vox
