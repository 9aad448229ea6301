// The game's clips by name: the sounds of content/sounds.json (made on first use and kept), and
// WAV files under content/ named by their path ("sounds/hum.wav"). A bad entry in sounds.json is
// reported and skipped; the other sounds still play.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundRecipe.h"
#include "engine/scene/LoadError.h"

namespace vox {

class SoundClip;

class SoundBank {
  public:
    // `contentRoot` is the content folder; clips are made at `rate`.
    SoundBank(std::string contentRoot, int rate);
    ~SoundBank();

    // Reads content/sounds.json (a missing file is no error: there are simply no sounds).
    std::vector<LoadError> load();
    // Reads the text of a sounds file shown as `displayFile` in messages.
    std::vector<LoadError> loadText(std::string_view text, const std::string& displayFile);

    // The clip, or null (with one warning per name) when there is no such sound.
    std::shared_ptr<const SoundClip> clip(std::string_view name);
    bool has(std::string_view name) const;
    std::vector<std::string> names() const;
    int rate() const { return rate_; }

  private:
    std::shared_ptr<const SoundClip> makeFromFile(const std::string& name,
                                                  const std::string& relative, float gain,
                                                  std::string& why);

    std::string root_;
    int rate_;
    std::map<std::string, SoundRecipe, std::less<>> recipes_;
    std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> made_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace vox
