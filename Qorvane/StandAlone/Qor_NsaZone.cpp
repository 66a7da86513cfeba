#include "Qorvane/StandAlone/Qor_NsaZone.h"

#include <algorithm>

#include "Qorvane/StandAlone/Qor_NsaPartRelease.h"
#include "Qorvane/StandAlone/Qor_NsaScene.h"
#include "Qorvane/StandAlone/Qor_NsaShow.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

Qor_NsaZone::Qor_NsaZone(const Qor_NsaShow& show, bool defaultState)
    : _handle(Qor_NsaZone_NewHandle(show.getHandle(), defaultState ? 1 : 0)) {}

Qor_NsaZone::Qor_NsaZone(const Qor_NsaShow& show, const std::vector<bool>& affectedChannels) {
    // The library reads one byte per show channel, whatever the list holds.
    const size_t count = show.getChannelCount();
    std::vector<uint8_t> flags(std::max<size_t>(count, 1), 0);
    for (size_t channel = 0; channel < count && channel < affectedChannels.size(); ++channel)
        flags[channel] = affectedChannels[channel] ? 1 : 0;
    _handle = Qor_NsaZone_AffectedChannel(show.getHandle(), flags.data());
}

void Qor_NsaZone::setName(const std::string& name) { Qor_NsaZone_SetName(_handle, name.c_str()); }

void Qor_NsaZone::setStartScene(const Qor_NsaScene& nsaScene) {
    Qor_NsaZone_SetStartScene(_handle, nsaScene.getHandle());
}

void Qor_NsaZone::deleteZone() {
    if (_handle == 0) return;
    // Every scene before any step: a step let go of is looked for in each scene still alive.
    for (const auto& scene : nsaSceneList)
        if (scene) scene->releaseScene();
    for (const auto& scene : nsaSceneList)
        if (scene) scene->deleteSteps();
    nsaSceneList.clear();
    releaseNsaPart(_handle);
}

}  // namespace Qorvane
