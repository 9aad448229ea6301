// Widget placement.
#include "engine/ui/Widget.h"

#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"

namespace vox {

Rect Widget::rect() const {
    return UiRect::place(object()).rect;
}

}  // namespace vox
