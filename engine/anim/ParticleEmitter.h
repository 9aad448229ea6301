// A particle emitter: while emission is on it sends out `rate` particles a second from its
// object, each flying for `lifetime` seconds at about `speed`, within `spread` degrees of its
// direction, changing from `color` to `endColor` and from `size` to `endSize`. The particles are
// plain data in world units for the renderer to draw as round dots. They follow scaled time, so
// a paused game holds them still.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace vox {

struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    Color color;
    float size = 0.1f;
};

class ParticleEmitter : public Component {
  public:
    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onLateFrame() override;

    bool emitting() const { return emitting_; }
    // Emission on or off; particles already out fly on to the end of their life.
    void setEmitting(bool on) { emitting_ = on; }
    // Sends out `count` particles at once (up to `maxParticles` alive).
    void emit(int count);
    void clear() { particles_.clear(), owed_ = 0; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Moves the particles on by `seconds` and emits what the rate owes (the engine calls it
    // once a frame with the scaled frame time).
    void advance(float seconds);

    float rate() const { return rate_; }
    void setRate(float perSecond) { rate_ = perSecond > 0 ? perSecond : 0; }
    // How many go out at once whenever the emitter is switched on (a splash, a hit).
    void setBurst(int count) { burst_ = count > 0 ? count : 0; }
    void setMaxParticles(int count) { maxParticles_ = count > 0 ? count : 0; }

  private:
    bool emitting_ = true;
    float rate_ = 10;
    int burst_ = 0;  // sent out whenever the emitter is switched on
    float lifetime_ = 1;
    float speed_ = 2;
    float speedVariation_ = 0.2f;  // each particle's speed is within this fraction of `speed`
    float direction_ = 90;         // degrees, in the object's own frame; 90 is up
    float spread_ = 30;
    float gravity_ = 0;  // a fraction of the world's pull
    float radius_ = 0;   // particles start anywhere within this of the object
    float size_ = 0.2f, endSize_ = 0.2f;
    Color color_ = Color::white();
    Color endColor_{1, 1, 1, 0};
    bool endColorFollows_ = true;  // no end colour of its own: the start colour, faded out
    int maxParticles_ = 200;

    std::vector<Particle> particles_;
    float owed_ = 0;  // fractions of a particle the rate has not sent out yet
    Random random_;
    bool seeded_ = false;
};

}  // namespace vox
