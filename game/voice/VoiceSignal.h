// What the no-signal notice watches: a behaviour that has asked a microphone to record and can
// tell whether what it hears right now is digital silence. The voice jump's analyser pair and the
// runner each measure the voice their own way; the notice only needs these two answers.
#pragma once

namespace game {

class VoiceSignal {
  public:
    virtual ~VoiceSignal() = default;
    // A microphone was asked to record (whether or not it delivers).
    virtual bool listening() const = 0;
    // What was measured this frame is exact silence: nothing at all came in.
    virtual bool hearsSilence() const = 0;
};

}  // namespace game
