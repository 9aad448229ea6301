// The social service's own view over the game: a title and a list of rows, some marked (the
// reached achievements, the player's own line on a leaderboard). Plain state, opened by the
// service and closed by the player, drawn by whoever draws the canvas.
#pragma once

#include <string>
#include <vector>

namespace vox {

class SocialOverlay {
  public:
    // Achievements are ticked off when reached; a leaderboard highlights the player's own line.
    enum class Kind { Achievements, Leaderboard };
    struct Row {
        std::string text;
        bool marked = false;
    };

    // One leaderboard per page (the player taps the panel for the next one).
    struct Page {
        std::string title;
        std::vector<Row> rows;
    };

    void open(Kind kind, std::string title, std::vector<Row> rows);
    // Opens on page `first` of `pages` (which must not be empty).
    void openPages(Kind kind, std::vector<Page> pages, size_t first);
    // Replaces what page `i` shows (an answer that came in while the view is open).
    void setPage(size_t i, Page page);
    void nextPage();
    size_t page() const { return page_; }
    size_t pageCount() const { return pages_.size(); }
    Kind kind() const { return kind_; }
    void close() { visible_ = false; }
    bool visible() const { return visible_; }
    const std::string& title() const { return pages_[page_].title; }
    const std::vector<Row>& rows() const { return pages_[page_].rows; }

  private:
    bool visible_ = false;
    Kind kind_ = Kind::Achievements;
    std::vector<Page> pages_{Page{}};
    size_t page_ = 0;
};

}  // namespace vox
