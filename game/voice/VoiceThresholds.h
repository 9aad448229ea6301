// What a level meter marks: the levels, on the analyser's decibel scale, where the voice starts
// walking, starts jumping and stops walking. The voice jumper answers with its own fields, so a
// dragged slider or a calibration moves the marks at once.
#pragma once

namespace game {

class VoiceThresholds {
  public:
    virtual ~VoiceThresholds() = default;
    virtual float walkFromDb() const = 0;
    virtual float jumpFromDb() const = 0;
    virtual float walkUpToDb() const = 0;
};

}  // namespace game
