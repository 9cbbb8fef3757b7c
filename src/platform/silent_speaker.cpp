#include "platform/silent_speaker.hpp"

namespace trs {

// Nothing is queued, so every call is already over when it returns, in either mode.
void SilentSpeaker::play(std::string_view) {}
void SilentSpeaker::tone(int, float) {}
void SilentSpeaker::beep() {}
void SilentSpeaker::silence() {}

}  // namespace trs
