// Particle emission and flight.
#include "engine/anim/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace vox {

// Emits particles from the object and flies them until their lifetime runs out. Each late frame
// advance ages and moves the living ones, removes the expired, and then has emit send out what the
// rate owes, so new particles are first drawn at their starting point. Enabling sends the burst,
// and disabling drops both the particles and the owed fraction.
void ParticleEmitter::visitFields(FieldVisitor& v) {
    Color colorBefore = color_, endBefore = endColor_;
    v.field("emitting", emitting_);
    v.field("rate", rate_, FieldRange{0, 10000});
    v.field("burst", burst_, FieldRange{0, 10000});
    v.field("lifetime", lifetime_, FieldRange{0.001, 600});
    v.field("speed", speed_);
    v.field("speedVariation", speedVariation_, FieldRange{0, 1});
    v.field("direction", direction_);
    v.field("spread", spread_, FieldRange{0, 360});
    v.field("gravity", gravity_);
    v.field("radius", radius_, FieldRange{0, 1e6});
    v.field("size", size_, FieldRange{0, 1e6});
    v.field("endSize", endSize_, FieldRange{0, 1e6});
    v.field("color", color_);
    v.field("endColor", endColor_);
    v.field("maxParticles", maxParticles_, FieldRange{0, 100000});
    // Once an end colour differs from the current one, following stops for good; until then a new
    // start colour brings its own transparent version along.
    if (endColor_ != endBefore) endColorFollows_ = false;
    if (endColorFollows_ && color_ != colorBefore) endColor_ = {color_.r, color_.g, color_.b, 0};
}

void ParticleEmitter::onEnable() {
    if (!seeded_) {
        // Each emitter draws from its own source, so particles never shift the game's random
        // numbers, and a run repeats exactly.
        random_.seed(0x9e3779b97f4a7c15ull ^ serial());
        seeded_ = true;
    }
    if (burst_ > 0) emit(burst_);
}

void ParticleEmitter::onDisable() {
    clear();
}

void ParticleEmitter::onLateFrame() {
    advance(float(object().world().time().delta));
}

void ParticleEmitter::emit(int count) {
    Object& o = object();
    Vec2 from = o.position().xy();
    float turn = o.rotation();
    // Whatever does not fit under maxParticles_ is dropped, not sent later.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles_; ++i) {
        Particle p;
        float angle = direction_ + turn + random_.range(-spread_ * 0.5f, spread_ * 0.5f);
        float speed = speed_ * (1 + random_.range(-speedVariation_, speedVariation_));
        p.velocity = rotate({speed, 0}, angle);
        p.position = from;
        if (radius_ > 0) {
            // The square root spreads particles evenly over the disc: a draw of 0.25 gives half
            // the radius, which encloses a quarter of the area. Without it they would crowd the
            // centre.
            float r = radius_ * std::sqrt(random_.value());
            p.position += rotate({r, 0}, random_.range(0.0f, 360.0f));
        }
        p.lifetime = lifetime_;
        p.color = color_;
        p.size = size_;
        particles_.push_back(p);
    }
}

void ParticleEmitter::advance(float seconds) {
    float dt = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    if (dt == 0) return;
    float pull = -9.81f * gravity_ * dt;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y += pull;
        p.position += p.velocity * dt;
        // Lifetime was fixed at emission, but colour and size come from the emitter's current
        // fields, so edits show on particles already flying.
        float t = clamp01(p.age / p.lifetime);
        p.color = {lerp(color_.r, endColor_.r, t), lerp(color_.g, endColor_.g, t),
                   lerp(color_.b, endColor_.b, t), lerp(color_.a, endColor_.a, t)};
        p.size = lerp(size_, endSize_, t);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting_ || rate_ <= 0) return;
    // At rate 10 and 60 frames a second about 0.17 is owed per frame, so one particle leaves
    // roughly every six frames.
    owed_ += rate_ * dt;
    int n = int(owed_);
    owed_ -= float(n);
    emit(n);
}

}  // namespace vox
