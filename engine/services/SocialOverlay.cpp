// Opening the social view.
#include "engine/services/SocialOverlay.h"

namespace vox {

void SocialOverlay::open(std::string title, std::vector<Row> rows) {
    visible_ = true;
    title_ = std::move(title);
    rows_ = std::move(rows);
}

}  // namespace vox
