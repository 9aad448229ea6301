// Every behaviour of the voice runner mode, under the names its scene uses.
#include "game/modes/runner/RunnerTypes.h"

#include "engine/core/Operations.h"
#include "game/modes/runner/LoudnessMeter.h"
#include "game/modes/runner/ObjectFollow.h"
#include "game/modes/runner/Rotate.h"
#include "game/modes/runner/RunnerCourse.h"
#include "game/modes/runner/SoundSC.h"

namespace game {

void registerRunnerTypes() {
    auto& r = vox::TypeRegistry::instance();
    // Each string stands apart from the method it is bound to, so renaming a method in C++ must
    // leave its string as it is. HighScoreCheck takes a bool; the other five take nothing.
    r.add<SoundSC>("SoundSC")
        .op("PausePressed", &SoundSC::PausePressed)
        .op("Resume", &SoundSC::Resume)
        .op("Home", &SoundSC::Home)
        .op("Retry", &SoundSC::Retry)
        .op("HighScoreCheck", &SoundSC::HighScoreCheck)
        .op("UpdateGameOverUI", &SoundSC::UpdateGameOverUI);
    // These four bind no operations: they work through their overridden callbacks and visited
    // fields.
    r.add<ObjectFollow>("ObjectFollow");
    r.add<Rotate>("Rotate");
    r.add<RunnerCourse>("RunnerCourse");
    r.add<LoudnessMeter>("LoudnessMeter");
}

}  // namespace game
