// Audio registration, options and installation.
#include "engine/audio/AudioSetup.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "engine/audio/AudioModule.h"
#include "engine/audio/Microphones.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/WavFile.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/Operations.h"
#include "engine/core/OutputFile.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Options.h"
#include "engine/scene/SceneLoader.h"

namespace vox {

// Makes sound sources usable from scene files, declares the audio command-line options and turns
// the parsed options into an installed audio module. installAudio fills in the settings first,
// because the module opens the speakers and the mix file while it is constructed, and then checks
// the remaining options through that module. A bad --mic-file or --mix-file is logged and makes
// the result false, yet the later steps still run and the module stays installed.
void registerAudioTypes() {
    // The cast on playOnce picks the form that takes just a string, which fixes the signature this
    // operation is bound to.
    TypeRegistry::instance()
        .add<SoundSource>("SoundSource")
        .op("play", &SoundSource::play)
        .op("stop", &SoundSource::stop)
        .op("playOnce",
            static_cast<void (SoundSource::*)(const std::string&)>(&SoundSource::playOnce))
        .op("setVolume", &SoundSource::setVolume)
        .op("setLoop", &SoundSource::setLoop);
    // "sound": "coin" on an object adds a source with that clip; an object gives its fields.
    SceneLoader::addAlias({"sound", "SoundSource", "clip", false});
}

void registerAudioOptions() {
    registerOption(
        {"--mic-file", "FILE.wav", "play a WAV file as the microphone (looping; the default one)"});
    registerOption(
        {"--mic", "NAME", "record from this microphone (the names come from --list-mics)"});
    registerOption({"--list-mics", "", "print the microphones, one a line, and exit"});
    registerOption(
        {"--mix-file", "FILE.wav", "also write everything the game plays to a WAV file"});
    registerOption(
        {"--play-sound", "NAME", "play a sound of content/sounds.json once at the start", true});
}

bool installAudio(Engine& engine, const Options& options) {
    AudioSettings s;
    // Listing the microphones plays nothing, so it opens no speakers either.
    s.output = !engine.config().headless && !options.has("--list-mics");
    s.micFile = options.value("--mic-file");
    s.micName = options.value("--mic");
    s.mixFile = options.value("--mix-file");
    bool ok = true;
    // A path that cannot be used is cleared, because the module's constructor opens any mix file
    // that is not empty and would report the same path a second time.
    if (options.has("--mix-file")) {
        if (std::string why = outputFileProblem(s.mixFile); !why.empty()) {
            log::error("--mix-file " + s.mixFile + ": " + why);
            ok = false;
            s.mixFile.clear();
        }
    }
    AudioModule* audio = engine.addModule(std::make_unique<AudioModule>(engine, s));
    // Music takes longer than a frame to make: it is made from the start on another thread.
    if (engine.config().prepareAhead && !options.has("--list-mics")) audio->sounds().prepareAll();
    // A path that passed the check above can still fail to open; the constructor has logged that
    // already, so only the result changes here.
    if (audio->mixFileFailed()) ok = false;
    if (options.has("--mic-file")) {
        // Read through once, so that a file the microphone could not play is refused now.
        std::string why;
        // With an error_code, status() reports failure without throwing. A missing file can set ec
        // as well, so not_found is tested before ec to keep its own message. The samples read here
        // are dropped: FileMicrophone::open reads the file again at the rate of the recording.
        std::error_code ec;
        auto type = std::filesystem::status(s.micFile, ec).type();
        if (s.micFile.empty() || type == std::filesystem::file_type::not_found)
            why = "no such file";
        else if (type == std::filesystem::file_type::directory)
            why = "is a folder, not a file";
        else if (ec || type != std::filesystem::file_type::regular)
            why = "is not a file that can be read";
        else if (Result<WavData> wav = WavFile::read(s.micFile, 1); !wav)
            why = wav.message();  // not a WAV we can play
        else if (wav->samples.empty())
            why = "the file holds no samples";
        if (!why.empty()) {
            log::error("--mic-file " + s.micFile + ": " + why);
            ok = false;
        }
    }

    // An unknown name is no error: the preference stays set and takes effect once a later listing
    // contains that device.
    if (!s.micName.empty()) {
        auto names = audio->microphones().deviceNames();
        if (std::find(names.begin(), names.end(), s.micName) == names.end())
            log::warning("--mic: there is no microphone named '" + s.micName +
                         "' (see --list-mics)");
    }
    if (options.has("--list-mics")) {
        auto names = audio->microphones().deviceNames();
        for (auto& n : names) std::cout << n << "\n";
        std::cout.flush();
        // This goes to stderr so that stdout carries nothing but device names.
        if (names.empty()) std::fprintf(stderr, "voxarcade: no microphones\n");
        engine.requestQuit();
    }
    // The option can carry several names; one that yields no clip is skipped and leaves the result
    // as it is.
    if (auto it = options.extra.find("--play-sound"); it != options.extra.end())
        for (auto& name : it->second)
            if (auto clip = audio->sounds().clip(name)) audio->mixer().playOnce(clip);
    return ok;
}

}  // namespace vox
