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

    void open(Kind kind, std::string title, std::vector<Row> rows);
    Kind kind() const { return kind_; }
    void close() { visible_ = false; }
    bool visible() const { return visible_; }
    const std::string& title() const { return title_; }
    const std::vector<Row>& rows() const { return rows_; }

  private:
    bool visible_ = false;
    Kind kind_ = Kind::Achievements;
    std::string title_;
    std::vector<Row> rows_;
};

}  // namespace vox
