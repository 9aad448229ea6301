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
// engine to quit before any scene. False (with the error logged) when --mic-file names
// something that is not a readable file.
bool installAudio(Engine& engine, const Options& options);

}  // namespace vox
