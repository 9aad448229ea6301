// A backdrop for a group of widgets: an image with the panel sprite, blocking presses on what
// lies behind it.
#pragma once

#include "engine/ui/Image.h"

namespace vox {

class Panel : public Image {
  public:
    Panel() { sprite_ = "panel"; }
};

}  // namespace vox
