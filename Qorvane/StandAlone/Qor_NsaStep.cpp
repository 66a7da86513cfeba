#include "Qorvane/StandAlone/Qor_NsaStep.h"

#include <algorithm>

#include "Qorvane/StandAlone/Qor_NsaPartRelease.h"
#include "Qorvane/StandAlone/Qor_NsaShow.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

Qor_NsaStep::Qor_NsaStep(const Qor_NsaShow& show)
    : _handle(Qor_NsaStep_NewHandle(show.getHandle())),
      _showChannelCount(show.getChannelCountKeeper()) {}

void Qor_NsaStep::setValues(const std::vector<uint8_t>& values, uint32_t waitingTime,
                            uint32_t fadeTime) {
    // The library takes as many values as the show has channels now (never a null list).
    std::vector<uint8_t> full(std::max<uint32_t>(*_showChannelCount, 1), 0);
    std::copy_n(values.begin(), std::min<size_t>(values.size(), *_showChannelCount), full.begin());
    Qor_NsaStep_SetValues(_handle, full.data(), waitingTime, fadeTime);
}

void Qor_NsaStep::setValues(const std::vector<uint8_t>& values) {
    setValues(values, defaultWaitingTime, defaultFadeTime);
}

void Qor_NsaStep::deleteStep() { releaseNsaPart(_handle); }

}  // namespace Qorvane
