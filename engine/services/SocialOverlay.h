// The social service's own view over the game: a title and a list of rows, some marked (the
// reached achievements, the player's own line on a leaderboard). Plain state, opened by the
// service and closed by the player, drawn by whoever draws the canvas.
#pragma once

#include <string>
#include <vector>

namespace vox {

class SocialOverlay {
  public:
    struct Row {
        std::string text;
        bool marked = false;
    };

    void open(std::string title, std::vector<Row> rows);
    void close() { visible_ = false; }
    bool visible() const { return visible_; }
    const std::string& title() const { return title_; }
    const std::vector<Row>& rows() const { return rows_; }

  private:
    bool visible_ = false;
    std::string title_;
    std::vector<Row> rows_;
};

}  // namespace vox
