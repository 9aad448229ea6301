// The catalogue of team pictures: for each of the 32 national teams an arm sprite, a body sprite
// and a list of head sprites, named in the scene after the team's code ("bra_arm", "bra_body",
// "bra_heads"). Brazil also has a second arm and body ("bra_arm2", "bra_body2"), the Netherlands
// a second arm ("net_arm2"): 99 fields in all.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class TeamSpritesHolder : public vox::Behaviour {
  public:
    struct TeamSprites {
        std::string arm;
        std::string arm2;  // bra and net only
        std::string body;
        std::string body2;  // bra only
        std::vector<std::string> heads;
    };

    static constexpr size_t kTeams = 32;
    // The teams' codes, in the catalogue's order.
    static constexpr std::array<std::string_view, kTeams> kCodes{
        "bra",  "cro", "mex", "cam", "spa", "net", "chi", "aus", "col", "gre", "ivo",
        "jap",  "uru", "cos", "eng", "ita", "swi", "ecu", "fra", "hon", "arg", "sni",
        "iran", "nig", "ger", "por", "gha", "usa", "bel", "alg", "rus", "sko"};

    std::array<TeamSprites, kTeams> teams;

    void visitFields(vox::FieldVisitor& v) override;

    // The team of that code, or nullptr.
    const TeamSprites* find(std::string_view code) const;
    // How many designer fields the catalogue has.
    static size_t fieldCount();
};

}  // namespace game
