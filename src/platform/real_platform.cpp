#include "platform/real_platform.hpp"

#include "platform/outside_programs.hpp"

namespace trs {

RealPlatform::RealPlatform(ScreenModel& screen)
    : devices_(environment_),
      shell_(make_outside_shell(OutsideWorld{screen, terminal_, environment_})),
      platform_{terminal_, devices_, shell_, clock_, environment_, rng_, speaker_, files_} {}

}  // namespace trs
