// The animator: named float, bool and trigger parameters that game code sets, and the visual
// states of an animation set (content/animations.json) that follow them. Its look is posed onto
// the object's transform just before the frame is drawn and taken off again before the next
// frame's code runs, so game code and physics only ever see the object's own pose. What only a
// renderer can show (a sprite swap, a tint) is read from it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vox {

struct AnimationState;
using AnimationSet = std::vector<AnimationState>;
class AnimationModule;

// The look an animator gives its object this frame, over what the object has of its own.
struct AnimatorPose {
    std::string sprite;  // a sprite to show instead of the renderer's own; empty for none
    Color tint = Color::white();
    Vec2 offset;
    Vec2 scale{1, 1};
    float rotation = 0;  // degrees
    bool operator==(const AnimatorPose&) const = default;
};

class Animator : public Component {
  public:
    // The stable hash of a parameter name (32-bit FNV-1a), the same in every run and on every
    // platform, so game code may keep it instead of the name.
    static int parameterHash(std::string_view name);

    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void setFloat(std::string_view name, float value) {
        setFloat(parameterHash(name), value, name);
    }
    void setFloat(int hash, float value) { setFloat(hash, value, {}); }
    float getFloat(std::string_view name) const { return value(parameterHash(name)); }
    float getFloat(int hash) const { return value(hash); }
    void setBool(std::string_view name, bool on) {
        setFloat(parameterHash(name), on ? 1.0f : 0.0f, name);
    }
    void setBool(int hash, bool on) { setFloat(hash, on ? 1.0f : 0.0f, {}); }
    bool getBool(std::string_view name) const { return value(parameterHash(name)) != 0; }
    bool getBool(int hash) const { return value(hash) != 0; }
    // A trigger stays set until a one-shot state takes it (or it is reset).
    void setTrigger(std::string_view name) { setFloat(parameterHash(name), 1.0f, name); }
    void setTrigger(int hash) { setFloat(hash, 1.0f, {}); }
    void resetTrigger(std::string_view name) { resetTrigger(parameterHash(name)); }
    void resetTrigger(int hash) { setFloat(hash, 0.0f, {}); }
    bool triggerSet(std::string_view name) const { return getBool(name); }
    // For scene bindings: a button that sets a trigger.
    void fireTrigger(const std::string& name) { setTrigger(std::string_view(name)); }

    // This frame's look, and the parts of it for the renderer.
    const AnimatorPose& pose() const { return pose_; }
    const std::string& spriteOverride() const { return pose_.sprite; }
    Color tint() const { return pose_.tint; }
    Vec2 offset() const { return pose_.offset; }
    Vec2 scale() const { return pose_.scale; }
    float rotation() const { return pose_.rotation; }

    const std::string& animations() const { return animations_; }
    // Uses another set of the library (an unknown name leaves it without states).
    void setAnimations(const std::string& name);
    // Plays a set kept elsewhere (tools with a library of their own); it must outlive its use.
    void useSet(const AnimationSet* set);
    // Whether a one-shot of the set is playing, or a while-state showing, by its parameter.
    bool showing(std::string_view param) const;
    // The next advance takes a held look (a panel sliding in) straight to its end: what was left
    // showing when the scene was last seen comes back in place, without playing its way there.
    void settle() { settle_ = true; }

    // Moves the states on by `seconds` and works out the look (the module calls it each frame).
    void advance(float seconds);

  private:
    friend class AnimationModule;
    struct Param {
        int hash;
        std::string name;
        float value;
    };
    struct Run {
        float weight = 0;  // while-states: how far blended in
        float time = 0;    // since it began showing
        bool playing = false;
    };
    void setFloat(int hash, float value, std::string_view name);
    float value(int hash) const;
    void resolveSet();
    void restart();
    void placeOnTransform();
    void takeOffTransform();

    std::string animations_;  // the set's name in content/animations.json
    bool poseTransform_ = true;
    bool unscaledTime_ = false;

    AnimationModule* module_ = nullptr;
    const AnimationSet* set_ = nullptr;
    std::vector<Param> params_;
    std::vector<Run> runs_;
    std::vector<int> spent_;     // triggers taken this frame (kept to spare an allocation a frame)
    std::vector<size_t> ended_;  // one-shots that ended this frame with a call to make
    // The held look (panels that slide in and stay): from where, to where, how far along.
    AnimatorPose latchFrom_, latchTo_;
    float latchTime_ = 0, latchDuration_ = 0;
    bool settle_ = false;
    AnimatorPose pose_;

    // The object's own transform while the look is on it.
    bool posed_ = false;
    Vec3 restPosition_, restScale_, posedPosition_, posedScale_;
    float restRotation_ = 0, posedRotation_ = 0;
};

}  // namespace vox
