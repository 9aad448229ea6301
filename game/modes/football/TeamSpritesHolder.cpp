// The team pictures' catalogue.
#include "game/modes/football/TeamSpritesHolder.h"

#include "engine/core/Fields.h"

namespace game {

namespace {
// Maps team codes to sprite names, with kCodes and teams sharing one index. The field names are
// built from the codes, and these two tests decide which teams have extra fields, for visitFields
// and fieldCount alike.
bool hasArm2(std::string_view code) {
    return code == "bra" || code == "net";
}
bool hasBody2(std::string_view code) {
    return code == "bra";
}
}  // namespace

void TeamSpritesHolder::visitFields(vox::FieldVisitor& v) {
    // Each team's fields in the order arm, arm2, body, body2, heads.
    for (size_t i = 0; i < kTeams; ++i) {
        std::string code(kCodes[i]);
        TeamSprites& t = teams[i];
        v.field(code + "_arm", t.arm);
        if (hasArm2(code)) v.field(code + "_arm2", t.arm2);
        v.field(code + "_body", t.body);
        if (hasBody2(code)) v.field(code + "_body2", t.body2);
        v.field(code + "_heads", t.heads);
    }
}

const TeamSpritesHolder::TeamSprites* TeamSpritesHolder::find(std::string_view code) const {
    // A linear search by exact, case-sensitive match.
    for (size_t i = 0; i < kTeams; ++i)
        if (kCodes[i] == code) return &teams[i];
    return nullptr;
}

size_t TeamSpritesHolder::fieldCount() {
    size_t n = 0;
    // Must count what visitFields visits: 32 times 3 is 96, plus 2 second arms and 1 second body
    // makes 99.
    for (std::string_view code : kCodes)
        n += 3 + (hasArm2(code) ? 1 : 0) + (hasBody2(code) ? 1 : 0);
    return n;
}

}  // namespace game
