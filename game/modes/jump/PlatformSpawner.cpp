// The lower platform row: placing, sizing and clearing.
#include "game/modes/jump/PlatformSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/runtime/Instantiate.h"

namespace game {

// Keeps a row of platforms running ahead of the character. onStart fills the size table, finds the
// character and the row's container by name and places the first batch; after that each frame
// drops what lies too far behind and tops the row up to minPlatformCount. The container's child
// order ties the steps together, since its last child is where the next platform is measured from.
void PlatformSpawner::visitFields(vox::FieldVisitor& v) {
    v.field("platform", platform);
    v.field("minPlatformCount", minPlatformCount, vox::FieldRange{0, 1000});
    v.field("allSpikes", allSpikes);
}

void PlatformSpawner::onStart() {
    // emplace leaves an existing key alone, so the table is emptied first. The keys must run from
    // 0 to 6 without a gap for the draw in SpawnPlatforms.
    platformScales.clear();
    platformScales.emplace(0, vox::Vec3{2, 2, 1});
    platformScales.emplace(1, vox::Vec3{2, 3, 1});
    platformScales.emplace(2, vox::Vec3{3, 2, 1});
    platformScales.emplace(3, vox::Vec3{3, 1, 1});
    platformScales.emplace(4, vox::Vec3{4, 3, 1});
    platformScales.emplace(5, vox::Vec3{2, 5, 1});
    platformScales.emplace(6, vox::Vec3{2, 6, 1});

    vox::World& w = object().world();
    vox::Object* player = w.find("PlayerSprite");
    vox::Object* container = w.find("AllPlatforms");
    playerTransform = player ? player->handle() : vox::ObjectHandle{};
    allPlatforms = container ? container->handle() : vox::ObjectHandle{};
    if (!player) vox::log::warning("PlatformSpawner: no object named PlayerSprite");
    if (!container) vox::log::warning("PlatformSpawner: no object named AllPlatforms");

    SpawnPlatforms(0, minPlatformCount);
}

void PlatformSpawner::SpawnPlatforms(int startIndex, int endIndex) {
    vox::Object* container = allPlatforms.get();
    if (!container) return;
    for (int i = startIndex; i < endIndex; ++i) {
        // Each platform is measured from the one placed before it. An empty row has nothing to
        // measure from, so it stays empty rather than guessing where the course goes.
        vox::Object* last =
            container->childCount() ? container->child(container->childCount() - 1) : nullptr;
        if (!last) {
            // onFrame asks again every frame while the row is short, so the flag keeps this to one
            // warning.
            if (!warnedEmpty_)
                vox::log::warning("PlatformSpawner: AllPlatforms holds no platform to follow");
            warnedEmpty_ = true;
            return;
        }
        vox::Object* copy = vox::instantiate(object().world(), platform);
        if (!copy) return;
        // The upper bound is left out, so the draw is 0 to 6, one of the seven keys.
        vox::Vec3 scale =
            platformScales.empty() ? copy->localScale() : platformScales[vox::random().range(0, 7)];
        copy->setLocalScale(scale);
        int gap = vox::random().range(3, 7);
        // Half of each x scale plus the gap separates the two centres: last at 10 with scale 4,
        // new scale 2 and gap 3 give 10 + 2 + 1 + 3 = 16.
        float x =
            last->localPosition().x + last->localScale().x * 0.5f + scale.x * 0.5f + float(gap);
        copy->setPosition({x, kRowY, 0});
        copy->setParent(container, true);
    }
}

void PlatformSpawner::clearBehind(vox::Object* container, float playerX) {
    if (!container) return;
    vox::World& w = object().world();
    // The limit is strict: with the character at 30, a child at 16 stays (14 behind) and one at 15
    // goes.
    for (const vox::ObjectHandle& h : container->children())
        if (vox::Object* child = h.get())
            if (playerX - child->localPosition().x > kBehindLimit) w.destroy(child);
}

void PlatformSpawner::onFrame() {
    vox::Object* player = playerTransform.get();
    vox::Object* container = allPlatforms.get();
    if (!player || !container) return;
    float px = player->localPosition().x;
    clearBehind(container, px);
    clearBehind(allSpikes.get(), px);
    // Destroyed platforms still count until the end of the frame, so the refill comes a frame
    // later.
    int count = int(container->childCount());
    if (count < minPlatformCount) SpawnPlatforms(count, minPlatformCount);
}

}  // namespace game
