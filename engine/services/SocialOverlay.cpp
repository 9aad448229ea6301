// Opening the social view.
#include "engine/services/SocialOverlay.h"

namespace vox {

void SocialOverlay::open(Kind kind, std::string title, std::vector<Row> rows) {
    visible_ = true;
    kind_ = kind;
    title_ = std::move(title);
    rows_ = std::move(rows);
}

}  // namespace vox
