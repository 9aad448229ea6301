// Animator parameters, the states that follow them, and the look they add up to.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationModule.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/runtime/Engine.h"

namespace vox {

namespace {

float smooth(float t) {
    t = clamp01(t);
    // Eases in and out with zero slope at both ends: 0.25 gives 0.156, 0.5 stays 0.5.
    return t * t * (3 - 2 * t);
}

Color mix(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// A held look at full strength, as a pose of its own.
AnimatorPose poseOf(const AnimationLook& look) {
    AnimatorPose p;
    if (look.sprite) p.sprite = *look.sprite;
    if (look.tint) p.tint = *look.tint;
    p.offset = look.offset;
    p.scale = look.scale;
    p.rotation = look.rotation;
    return p;
}

AnimatorPose mixPoses(const AnimatorPose& a, const AnimatorPose& b, float t) {
    AnimatorPose p;
    // A sprite name cannot be blended, so it switches at the halfway point.
    p.sprite = t < 0.5f ? a.sprite : b.sprite;
    p.tint = mix(a.tint, b.tint, t);
    p.offset = a.offset + (b.offset - a.offset) * t;
    p.scale = {lerp(a.scale.x, b.scale.x, t), lerp(a.scale.y, b.scale.y, t)};
    p.rotation = lerp(a.rotation, b.rotation, t);
    return p;
}

// Adds a state's look at strength `w` (0 … 1), `t` seconds after it began.
void addLook(AnimatorPose& p, const AnimationLook& look, float w, float t) {
    constexpr float kTau = 2 * kPi;
    // Offsets and rotations add while scales multiply, so several states stack on one pose. A
    // scale of 1.2 at strength 0.5 contributes a factor of 1.1.
    p.offset += look.offset * w;
    p.scale.x *= lerp(1, look.scale.x, w);
    p.scale.y *= lerp(1, look.scale.y, w);
    p.rotation += look.rotation * w;
    if (look.tint) p.tint = mix(p.tint, *look.tint, w);
    // The absolute value makes this a bounce to one side of rest, with bob.y bounces a second: at
    // 2, the first peak comes at 0.25 s. Wobble and pulse swing both ways.
    if (look.bob.x != 0) p.offset.y += w * look.bob.x * std::fabs(std::sin(kPi * look.bob.y * t));
    if (look.wobble.x != 0) p.rotation += w * look.wobble.x * std::sin(kTau * look.wobble.y * t);
    if (look.pulse.x != 0) {
        float s = 1 + w * look.pulse.x * std::sin(kTau * look.pulse.y * t);
        p.scale.x *= s;
        p.scale.y *= s;
    }
}

}  // namespace

int Animator::parameterHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return int32_t(h);
}

void Animator::visitFields(FieldVisitor& v) {
    // The visitor may write the fields, so comparing the name before and after limits the lookup
    // and restart to a real change.
    std::string before = animations_;
    v.field("animations", animations_);
    v.field("poseTransform", poseTransform_);
    v.field("unscaledTime", unscaledTime_);
    if (animations_ == before) return;
    // A scene load checks the name against its engine's animation sets.
    AnimationModule* m = module_ ? module_ : v.engine() ? v.engine()->module<AnimationModule>() : nullptr;
    if (m && !animations_.empty() && !m->library().find(animations_))
        v.invalid("animations",
                  "no animation set '" + animations_ + "' in content/animations.json");
    // Without a module the name is only stored; onEnable resolves it later.
    if (module_) resolveSet(), restart();
}

void Animator::onEnable() {
    // Joining the module comes first, so that resolveSet finds the library through module_.
    // Parameters survive a disable and enable, but the states start over.
    if (AnimationModule* m = engine().module<AnimationModule>()) m->add(*this);
    resolveSet();
    restart();
}

void Animator::onDisable() {
    if (module_) module_->remove(*this);
}

void Animator::onDestroy() {
    // remove clears module_, so a destroy that follows a disable does nothing here.
    if (module_) module_->remove(*this);
}

void Animator::setAnimations(const std::string& name) {
    animations_ = name;
    resolveSet();
    restart();
}

// animations_ keeps its old name, so the next onEnable resolves that name again and replaces this
// set.
void Animator::useSet(const AnimationSet* set) {
    set_ = set;
    restart();
}

void Animator::resolveSet() {
    const AnimationSet* before = set_;
    set_ = nullptr;
    AnimationModule* m = module_ ? module_ : attached() ? engine().module<AnimationModule>() : nullptr;
    if (m && !animations_.empty()) {
        set_ = m->library().find(animations_);
        if (!set_)
            log::error("no animation set '" + animations_ + "' in content/animations.json (" +
                       object().path() + ")");
    }
    // Runs are matched to states by index, so they mean nothing once the set is another one.
    if (set_ != before) runs_.assign(set_ ? set_->size() : 0, Run{});
}

void Animator::restart() {
    runs_.assign(set_ ? set_->size() : 0, Run{});
    latchFrom_ = latchTo_ = AnimatorPose{};
    latchTime_ = latchDuration_ = 0;
    if (set_)
        for (size_t i = 0; i < set_->size(); ++i) {
            const AnimationState& s = (*set_)[i];
            // From and to are equal, so an initial look is simply there, with no slide. If several
            // states are initial, the last one wins.
            if (s.initial) latchFrom_ = latchTo_ = poseOf(s.look);
            if (s.autoplay) runs_[i] = {0, 0, true};
        }
    pose_ = latchTo_;
}

void Animator::setFloat(int hash, float value, std::string_view name) {
    // A NaN or infinite value is dropped and the parameter keeps what it had.
    if (!std::isfinite(value)) return;
    for (Param& p : params_)
        if (p.hash == hash) {
            p.value = value;
            // A parameter first set by hash has no name until a call by name supplies one.
            if (p.name.empty() && !name.empty()) p.name = std::string(name);
            return;
        }
    params_.push_back({hash, std::string(name), value});
}

float Animator::value(int hash) const {
    for (const Param& p : params_)
        if (p.hash == hash) return p.value;
    // A parameter that was never set reads as 0, which is also false and an unset trigger.
    return 0;
}

bool Animator::showing(std::string_view param) const {
    if (!set_) return false;
    int h = parameterHash(param);
    for (size_t i = 0; i < set_->size() && i < runs_.size(); ++i)
        if ((*set_)[i].paramHash == h && (runs_[i].playing || runs_[i].weight > 0)) return true;
    return false;
}

void Animator::advance(float seconds) {
    if (!set_) {
        pose_ = {};
        return;
    }
    const AnimationSet& set = *set_;
    if (runs_.size() != set.size()) runs_.assign(set.size(), Run{});
    float dt = std::max(0.0f, seconds);

    // Triggers start their one-shots (all that listen to one), then the trigger is spent.
    spent_.clear();
    for (size_t i = 0; i < set.size(); ++i) {
        const AnimationState& s = set[i];
        // Any nonzero value fires a one-shot, so setFloat and setBool can start one too.
        if (s.kind != AnimationState::Kind::OneShot || value(s.paramHash) == 0) continue;
        if (s.hold) {
            // The new slide starts from the blend reached so far, so interrupting one causes no
            // jump. Halfway from offset 0 to 100, the next starts at 50.
            latchFrom_ = mixPoses(latchFrom_, latchTo_,
                                  latchDuration_ > 0 ? smooth(latchTime_ / latchDuration_) : 1);
            latchTo_ = poseOf(s.look);
            latchTime_ = 0;
            latchDuration_ = s.duration;
        } else {
            // Firing again while the state plays starts it over from time 0.
            runs_[i] = {0, 0, true};
        }
        spent_.push_back(s.paramHash);
    }
    // Zeroed only after the loop; clearing it inside would hide the trigger from later states that
    // share the parameter.
    for (int h : spent_) setFloat(h, 0.0f, {});

    latchTime_ += dt;
    // This runs after the triggers, so a held look started in this same advance is also taken to
    // its end.
    if (settle_) latchTime_ = std::max(latchTime_, latchDuration_);
    settle_ = false;
    ended_.clear();
    for (size_t i = 0; i < set.size(); ++i) {
        const AnimationState& s = set[i];
        Run& r = runs_[i];
        if (s.kind == AnimationState::Kind::While) {
            float v = value(s.paramHash);
            // Both limits are exclusive, and with both given the value must lie between them. With
            // neither, any nonzero value turns the state on.
            bool on = (s.above || s.below)
                          ? (!s.above || v > *s.above) && (!s.below || v < *s.below)
                          : v != 0;
            // A fade of 0.2 s at a frame of 0.05 s moves the weight by 0.25, so it takes four
            // frames. Without a fade the state switches in one.
            float step = s.fade > 0 ? dt / s.fade : 1;
            r.weight = on ? std::min(1.0f, r.weight + step) : std::max(0.0f, r.weight - step);
            // The clock returns to 0 once fully faded out, so bob, wobble and pulse begin afresh
            // next time.
            r.time = r.weight > 0 ? r.time + dt : 0;
        } else if (r.playing) {
            r.time += dt;
            if (r.time >= s.duration) {
                // Ending the run here means a run still playing has time below duration, so the
                // division by duration further down never meets zero.
                r = Run{};
                if (!s.onEnd.empty()) ended_.push_back(i);
            }
        }
    }

    AnimatorPose p = mixPoses(latchFrom_, latchTo_,
                              latchDuration_ > 0 ? smooth(latchTime_ / latchDuration_) : 1);
    for (size_t i = 0; i < set.size(); ++i) {
        const AnimationState& s = set[i];
        const Run& r = runs_[i];
        // A one-shot swells and fades along half a sine: with a duration of 0.6 s it has strength
        // 0.5 at 0.1 s and 1 at 0.3 s.
        float w = s.kind == AnimationState::Kind::While ? smooth(r.weight)
                  : r.playing                           ? std::sin(kPi * r.time / s.duration)
                                                        : 0;
        bool shown = s.kind == AnimationState::Kind::While ? r.weight >= 0.5f : r.playing;
        if (w > 0) addLook(p, s.look, w, r.time);
        // Sprites replace one another, so the last shown state in set order wins.
        if (shown && s.look.sprite) p.sprite = *s.look.sprite;
    }
    // Stored before the calls below, so a call that restarts the animator has the last word on
    // pose_.
    pose_ = std::move(p);
    // The end-of-animation calls go last: one may destroy the object or change its animator.
    if (ended_.empty()) return;
    std::vector<size_t> calls;
    // The list moves to a local, because a call that leads back into advance would clear ended_
    // during the loop.
    calls.swap(ended_);
    for (size_t i : calls) callOperationOn(object(), set[i].onEnd);
}

void Animator::placeOnTransform() {
    posed_ = false;
    // A neutral look leaves the transform unwritten, and posed_ stays false so there is nothing to
    // take off.
    if (!poseTransform_ ||
        (pose_.offset == Vec2{} && pose_.scale == Vec2{1, 1} && pose_.rotation == 0))
        return;
    Object& o = object();
    restPosition_ = o.localPosition();
    restScale_ = o.localScale();
    restRotation_ = o.localRotation();
    // The offset is added in the parent's space, so the object's own rotation and scale do not
    // affect it.
    posedPosition_ = restPosition_ + Vec3{pose_.offset.x, pose_.offset.y, 0};
    posedScale_ = {restScale_.x * pose_.scale.x, restScale_.y * pose_.scale.y, restScale_.z};
    posedRotation_ = restRotation_ + pose_.rotation;
    o.setLocalPosition(posedPosition_);
    o.setLocalScale(posedScale_);
    o.setLocalRotation(posedRotation_);
    posed_ = true;
}

void Animator::takeOffTransform() {
    if (!posed_) return;
    posed_ = false;
    // Whatever someone set since it was posed stays; only the animator's own values go back.
    Object& o = object();
    // Position, scale and rotation are judged separately. With rest x 2 and offset 1 the object is
    // posed at 3: if still there it returns to 2, but if moved to 5 it stays at 5 while an
    // untouched scale goes back.
    if (o.localPosition() == posedPosition_) o.setLocalPosition(restPosition_);
    if (o.localScale() == posedScale_) o.setLocalScale(restScale_);
    if (o.localRotation() == posedRotation_) o.setLocalRotation(restRotation_);
}

}  // namespace vox
