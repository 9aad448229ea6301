// What the meters ask of the voice modes: whether play listens through the hum detector (a
// calibration made with it is stored) and whether it hears a hum right now.
#pragma once

namespace game {

class HumHearing {
  public:
    virtual ~HumHearing() = default;
    virtual bool listensForHum() const = 0;
    virtual bool hearsHum() const = 0;
};

}  // namespace game
