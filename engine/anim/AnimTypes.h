// Registration of the animator and the particle emitter and their scene-file keys.
#pragma once

namespace vox {

// "animator": "hero" adds an Animator showing the set "hero"; "particles": {...} an emitter.
void registerAnimTypes();

}  // namespace vox
