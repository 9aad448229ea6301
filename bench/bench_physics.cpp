// The cost of one physics step with 200 dynamic bodies: the whole module step (pose sync, forces,
// Box2D, write-back, contact events), once with bodies that keep bouncing in a closed box and
// once with a pile that falls and settles.
#include <benchmark/benchmark.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/testing/Harness.h"

namespace {

using namespace vox;

void wall(World& w, Vec2 at, Vec2 size) {
    Object* o = w.create("Wall");
    o->setPosition(at);
    o->add<Collider>()->setBox(size);
}

// 200 bodies, half boxes and half balls, in a 20 × 20 box.
void fill(testing::Harness& h, bool bouncing) {
    World& w = h.world();
    wall(w, {0, -10.5f}, {22, 1});
    wall(w, {0, 10.5f}, {22, 1});
    wall(w, {-10.5f, 0}, {1, 22});
    wall(w, {10.5f, 0}, {1, 22});
    Random rng(7);
    for (int i = 0; i < 200; ++i) {
        Object* o = w.create("Body");
        int row = i / 20, column = i % 20;
        o->setPosition({-9 + float(column) * 0.9f, -8 + float(row) * 1.2f});
        Body* b = o->add<Body>();
        Collider* c = o->add<Collider>();
        if (i % 2)
            c->setBox({0.5f, 0.5f});
        else
            c->setCircle(0.3f);
        if (bouncing) {
            b->setGravityScale(0);
            b->setVelocity({rng.range(-5.0f, 5.0f), rng.range(-5.0f, 5.0f)});
            c->setMaterial(0, 1);  // elastic and slippery, so the box never calms down
        }
    }
}

void stepModule(testing::Harness& h) {
    h.time().inFixedStep = true;
    h.engine().module<PhysicsModule>()->fixedStep(h.engine());
    h.time().inFixedStep = false;
}

void BM_PhysicsStep200Bouncing(benchmark::State& state) {
    testing::Harness h;
    fill(h, true);
    for (int i = 0; i < 50; ++i) stepModule(h);
    for (auto _ : state) stepModule(h);
    state.counters["bodies"] = double(h.engine().module<PhysicsModule>()->bodyCount());
    state.SetLabel("ns per step");
}
BENCHMARK(BM_PhysicsStep200Bouncing)->Unit(benchmark::kNanosecond);

void BM_PhysicsStep200Pile(benchmark::State& state) {
    // The first 300 steps after the drop: the pile falls, piles up and settles.
    auto h = std::make_unique<testing::Harness>();
    fill(*h, false);
    int n = 0;
    for (auto _ : state) {
        if (n++ == 300) {
            state.PauseTiming();
            h = std::make_unique<testing::Harness>();
            fill(*h, false);
            n = 1;
            state.ResumeTiming();
        }
        stepModule(*h);
    }
    state.SetLabel("ns per step");
}
BENCHMARK(BM_PhysicsStep200Pile)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
