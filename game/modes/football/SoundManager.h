// The football mode's sounds: ten audio sources set by the designer. Every effect plays only when
// the player has football sounds on (the key "sound" is 1; a new player has them on). The music
// is started and stopped by the options' music and sound switch.
#pragma once

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

class SoundManager : public vox::Behaviour {
  public:
    // The scene's sound holder. The first one keeps it; a second one destroys its own object.
    static SoundManager* Instance() { return instance_.get(); }

    vox::Ref<vox::SoundSource> music;
    vox::Ref<vox::SoundSource> buttonClick;
    vox::Ref<vox::SoundSource> referee;
    vox::Ref<vox::SoundSource> jump;
    vox::Ref<vox::SoundSource> ballHit;
    vox::Ref<vox::SoundSource> ballKick;
    vox::Ref<vox::SoundSource> crossBarHit;
    vox::Ref<vox::SoundSource> goal;
    vox::Ref<vox::SoundSource> matchWon;
    vox::Ref<vox::SoundSource> matchLost;

    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;

    // Whether football sounds are on: "sound" is 1 (read with 1 as the default).
    bool SoundOn() const;
    // Plays one source of the scene's sound holder, when sounds are on and it has one:
    //   SoundManager::Play(&SoundManager::referee);
    static void Play(vox::Ref<vox::SoundSource> SoundManager::*which);

  private:
    inline static vox::Ref<SoundManager> instance_;
};

}  // namespace game
