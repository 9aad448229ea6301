// A behaviour for engine tests: writes every lifecycle call it gets to one shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"

namespace voxtest {

// "label:event" entries in the order they happened.
std::vector<std::string>& journal();
std::vector<std::string> journalOf(const std::string& event);

class Recorder : public vox::Behaviour {
public:
    std::string label = "?";
    vox::ObjectHandle partner;
    vox::TemplateRef spawn;
    int count = 0;
    float speed = 1.5f;

    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onFixedStep() override { ++fixedSteps; }
    void onFrame() override { ++frames; }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    void Ping() { note("ping"); }
    void SetCount(int n) { count = n; }
    vox::Routine Ticker();  // notes "tick" every frame
    vox::Routine Sleeper(); // notes "woke" after 1 s of scaled time

    int fixedSteps = 0;
    int frames = 0;

private:
    void note(const std::string& what);
};

void registerTestTypes();

}  // namespace voxtest
