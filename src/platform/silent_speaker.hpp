// A speaker that makes no sound: it stands in until the sound output exists.
#pragma once

#include "platform/speaker.hpp"

namespace trs {

class SilentSpeaker : public Speaker {
  public:
    void play(std::string_view tune) override;
    void tone(int hertz, float ticks) override;
    void beep() override;
    void silence() override;
};

}  // namespace trs
