// How the engine gets its audio: the component types, the command-line options and the module.
#pragma once

namespace vox {

class Engine;
struct Options;

// "SoundSource" and its operations, and the "sound" object key of scene files.
void registerAudioTypes();
// --mic-file, --mic, --list-mics, --mix-file, --play-sound.
void registerAudioOptions();
// Adds the audio module that fits the options; --list-mics prints the microphones and asks the
// engine to quit before any scene.
void installAudio(Engine& engine, const Options& options);

}  // namespace vox
