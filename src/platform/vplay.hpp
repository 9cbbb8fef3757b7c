// The sound-card player of the command lines "vplay trsstart.voc /Q" and "vplay trsend.voc /Q":
// plays a Creative Voice File from the working directory through the speaker's output.
#pragma once

#include <functional>
#include <string_view>

#include "platform/pc_speaker.hpp"

namespace trs {

// Returns when the sound has ended. A file that cannot be read or played is reported in one
// line through `message` ("vplay: trsstart.voc: No such file or directory"), and the call
// returns normally.
void vplay(SamplePlayer& player, std::string_view file_name,
           const std::function<void(std::string_view)>& message);

}  // namespace trs
