// The voice jump mode's sound player: four effects, each played once over whatever is sounding.
#pragma once

#include <string>

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

class AudioManager : public vox::Behaviour {
  public:
    inline static vox::Ref<AudioManager> _instance;

    // The sound source of this object, looked up before the first frame.
    vox::Ref<vox::SoundSource> audioS;
    // Clip names from the sound list.
    std::string audioCoinCollect;
    std::string audioWaterSplash;
    std::string audioRecordBroke;
    std::string audioGameOver;

    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;

    void PlayCoinCollect();
    void PlayWaterSplash();
    void PlayRecrod();
    void PlayGameOver();

  private:
    void play(const std::string& clip);
};

}  // namespace game
