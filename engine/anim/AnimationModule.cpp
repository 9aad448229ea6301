// Animators each frame: moved on, posed for the draw, unposed before game code runs again.
#include "engine/anim/AnimationModule.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"

namespace vox {

AnimationModule::AnimationModule(Engine& engine) {
    if (Status loaded = library_.load(engine.content()); !loaded) log::error(loaded.error().text());
}

// Animators can outlive the module, and their onDisable and onDestroy call remove through module_,
// so that pointer is cleared here.
AnimationModule::~AnimationModule() {
    for (Animator* a : animators_) a->module_ = nullptr;
}

void AnimationModule::add(Animator& a) {
    a.module_ = this;
    auto it = std::lower_bound(
        animators_.begin(), animators_.end(), &a,
        [](const Animator* x, const Animator* y) { return x->serial() < y->serial(); });
    // Sorted by serial, so a second add of the same animator finds itself at this position and
    // changes nothing.
    if (it == animators_.end() || *it != &a) animators_.insert(it, &a);
}

void AnimationModule::remove(Animator& a) {
    // The pose comes off first, since frameBegin no longer reaches an animator that has left the
    // list.
    a.takeOffTransform();
    std::erase(animators_, &a);
    a.module_ = nullptr;
}

void AnimationModule::frameBegin(Engine&) {
    for (Animator* a : animators_) a->takeOffTransform();
}

void AnimationModule::frameEnd(Engine& engine) {
    const Time& t = engine.time();
    // An onEnd operation run inside advance can add or remove animators, which would invalidate
    // iterators over animators_ itself.
    std::vector<Animator*> list = animators_;
    for (Animator* a : list) {
        if (!a->isActiveAndEnabled()) continue;
        a->advance(float(a->unscaledTime_ ? t.unscaledDelta : t.delta));
        a->placeOnTransform();
    }
}

}  // namespace vox
