// The game's clips by name: the sounds of content/sounds.json (made once and kept), and WAV
// files under content/ named by their path ("sounds/hum.wav"). A bad entry in sounds.json is
// reported and skipped; the other sounds still play. Making a piece of music takes longer than a
// frame, so the bank can make every sound ahead on a thread of its own (prepareAll): a clip asked
// for then is ready, being made (and waited for), or not begun (and made at once by the caller).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundRecipe.h"
#include "engine/core/Error.h"
#include "engine/core/MadeAhead.h"
#include "engine/scene/LoadError.h"

namespace vox {

class SoundClip;

class SoundBank {
  public:
    // `contentRoot` is the content folder; clips are made at `rate`.
    SoundBank(std::string contentRoot, int rate);
    // Stops the preparing thread (a sound it is making is given up).
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // Reads content/sounds.json (a missing file is no error: there are simply no sounds).
    std::vector<LoadError> load();
    // Reads the text of a sounds file shown as `displayFile` in messages.
    std::vector<LoadError> loadText(std::string_view text, const std::string& displayFile);

    // The clip, or null (with one warning per name) when there is no such sound.
    std::shared_ptr<const SoundClip> clip(std::string_view name);
    bool has(std::string_view name) const;
    std::vector<std::string> names() const;
    int rate() const { return rate_; }

    // Starts making every sound of sounds.json on a thread of its own, the longest first. The
    // samples are the same as made on first use; only the thread that pays for them differs.
    void prepareAll();
    // Whether the clip of a sounds.json entry is made already (for tests).
    bool isMade(std::string_view name) const;
    // Blocks until the preparing thread has nothing left to make (for tests and benchmarks).
    void waitPrepared();

  private:
    // What making a clip gave (made ahead on another thread, so it has a plain empty state).
    struct Made {
        std::shared_ptr<const SoundClip> clip;
        Status status;  // why not, when it could not be made
    };
    // Makes a sounds.json entry; safe on any thread (it reads only what loading set).
    Made make(const std::string& name) const;
    Result<std::shared_ptr<const SoundClip>> makeFromFile(const std::string& name,
                                                          const std::string& relative,
                                                          float gain) const;

    std::string root_;
    int rate_;
    std::map<std::string, SoundRecipe, std::less<>> recipes_;
    std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> made_;
    std::set<std::string, std::less<>> warned_;
    MadeAhead<Made> ahead_;
};

}  // namespace vox
