// Opening the social view and turning its pages.
#include "engine/services/SocialOverlay.h"

namespace vox {

// Holds the view's pages and which one shows. Opening always leaves at least one page and an index
// within range, which nextPage and the title and row getters rely on.
void SocialOverlay::open(Kind kind, std::string title, std::vector<Row> rows) {
    openPages(kind, {Page{std::move(title), std::move(rows)}}, 0);
}

void SocialOverlay::openPages(Kind kind, std::vector<Page> pages, size_t first) {
    if (pages.empty()) pages.push_back({});
    visible_ = true;
    kind_ = kind;
    pages_ = std::move(pages);
    // Three pages with `first` 3 open on page 0.
    page_ = first < pages_.size() ? first : 0;
}

void SocialOverlay::setPage(size_t i, Page page) {
    if (i < pages_.size()) pages_[i] = std::move(page);
}

void SocialOverlay::nextPage() {
    page_ = (page_ + 1) % pages_.size();
}

}  // namespace vox
