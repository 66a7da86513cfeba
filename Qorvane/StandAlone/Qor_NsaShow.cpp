/*
 * Builds an NSA show in the library by handle, and keeps shared pointers to the zones and tca
 * objects added to it. Most setters pass straight through, and some numbers are clamped first. The
 * show lists no scenes itself: a scene placed in a zone is held by that zone's list. deleteShow
 * lets the tca objects go first, then the zones, and the show's own handle last.
 */
#include "Qorvane/StandAlone/Qor_NsaShow.h"

#include <algorithm>
#include <limits>

#include "Qorvane/Qor_Interface.h"
#include "Qorvane/StandAlone/Qor_NsaPartRelease.h"
#include "Qorvane/StandAlone/Qor_NsaScene.h"
#include "Qorvane/StandAlone/Qor_NsaTca.h"
#include "Qorvane/StandAlone/Qor_NsaZone.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

// The channel count lives in a shared object, so whoever holds the pointer sees later changes
// without holding the show.
Qor_NsaShow::Qor_NsaShow()
    : _handle(Qor_NsaShow_NewHandle()),
      _channelCount(std::make_shared<uint32_t>(kNewShowChannelCount)) {}

void Qor_NsaShow::setName(const std::string& name) { Qor_NsaShow_SetName(_handle, name.c_str()); }

// The show keeps no pointer to the scene: unless a zone lists it too, deleteShow has no path to it
// and the caller has to delete it.
void Qor_NsaShow::addScene(const Qor_NsaScene& nsaScene) {
    Qor_NsaShow_AddScene(_handle, nsaScene.getHandle());
}

void Qor_NsaShow::setScene(uint32_t index, const Qor_NsaScene& nsaScene) {
    Qor_NsaShow_setScene(_handle, nsaScene.getHandle(), index);
}

void Qor_NsaShow::addSceneInZone(const std::shared_ptr<Qor_NsaScene>& nsaScene,
                                 const std::shared_ptr<Qor_NsaZone>& nsaZone, bool isStartScene) {
    if (!nsaScene || !nsaZone) return;
    Qor_NsaShow_AddSceneInZone(_handle, nsaScene->getHandle(), nsaZone->getHandle(),
                               isStartScene ? 1 : 0);
    nsaZone->nsaSceneList.push_back(nsaScene);
}

void Qor_NsaShow::addZone(const std::shared_ptr<Qor_NsaZone>& nsaZone) {
    if (!nsaZone) return;
    Qor_NsaShow_AddZone(_handle, nsaZone->getHandle());
    _nsaZoneList.push_back(nsaZone);
}

// Only the library is told the position; the list here grows at its end, so it follows the order
// of the calls.
void Qor_NsaShow::insertZone(uint32_t position, const std::shared_ptr<Qor_NsaZone>& nsaZone) {
    if (!nsaZone) return;
    Qor_NsaShow_InsertZone(_handle, nsaZone->getHandle(), position);
    _nsaZoneList.push_back(nsaZone);
}

// The library takes a signed number: 4294967295 is sent as 2147483647 instead of turning into -1.
void Qor_NsaShow::setMergeZoneMode(uint32_t index) {
    Qor_NsaShow_SetMergeMode(_handle, static_cast<int32_t>(std::min<uint32_t>(
                                          index, std::numeric_limits<int32_t>::max())));
}

void Qor_NsaShow::setChannelCount(uint32_t count) {
    Qor_NsaShow_SetChannelCount(_handle, count);
    // A count above kMaxChannelCount still goes to the library, but the shared count keeps its
    // former value.
    if (count <= kMaxChannelCount) *_channelCount = count;
}

void Qor_NsaShow::setAllChannelsSettings(const std::vector<uint32_t>& channelsSettings,
                                         int64_t channelNumber) {
    // A channelNumber that is negative or does not fit 32 bits counts as 0, so the library is
    // asked to set no channel.
    if (channelNumber < 0 || channelNumber > int64_t(std::numeric_limits<uint32_t>::max()))
        channelNumber = 0;
    // Only whole channels of the list are set: the library reads five values for each.
    const int64_t whole = int64_t(channelsSettings.size() / 5);
    // With 12 values and a channelNumber of 4, whole is 2: two channels are sent and the last two
    // values stay unread.
    const int64_t count =
        std::min({channelNumber, whole, int64_t(std::numeric_limits<int32_t>::max())});
    Qor_NsaShow_SetAllChannelsSettings(_handle, channelsSettings.data(), int32_t(count));
}

void Qor_NsaShow::setChannelSettings(uint32_t indexChannel, uint32_t channelType, bool fadeFlag,
                                     bool dimmerFlag, uint32_t colorMin, uint32_t colorMax) {
    Qor_NsaShow_SetChannelSetting(_handle, indexChannel, static_cast<int32_t>(channelType),
                                  fadeFlag ? 1 : 0, dimmerFlag ? 1 : 0, colorMin, colorMax);
}

void Qor_NsaShow::setChannelType(uint32_t indexChannel, uint32_t channelType) {
    Qor_NsaShow_SetChannelType(_handle, indexChannel, static_cast<int32_t>(channelType));
}

void Qor_NsaShow::setChannelFadeFlag(uint32_t indexChannel, bool fadeFlag) {
    Qor_NsaShow_SetChannelFadeFlag(_handle, indexChannel, fadeFlag ? 1 : 0);
}

void Qor_NsaShow::setChannelDimmerFlag(uint32_t indexChannel, bool dimmerFlag) {
    Qor_NsaShow_SetChannelDimmerFlag(_handle, indexChannel, dimmerFlag ? 1 : 0);
}

void Qor_NsaShow::setChannelColorMin(uint32_t indexChannel, uint32_t colorMin) {
    Qor_NsaShow_SetChannelColorMin(_handle, indexChannel, colorMin);
}

void Qor_NsaShow::setChannelColorMax(uint32_t indexChannel, uint32_t colorMax) {
    Qor_NsaShow_SetChannelColorMax(_handle, indexChannel, colorMax);
}

void Qor_NsaShow::addTca(const std::shared_ptr<Qor_NsaTca>& nsaTca) {
    if (!nsaTca) return;
    Qor_NsaShow_AddTca(_handle, nsaTca->handle);
    _nsaTcaList.push_back(nsaTca);
}

std::shared_ptr<Qor_NsaTca> Qor_NsaShow::addNewTca() {
    // A rule the library did not make holds handle 0, and is listed all the same.
    auto tca = std::make_shared<Qor_NsaTca>(Qor_NsaShow_AddNewTca(_handle));
    _nsaTcaList.push_back(tca);
    return tca;
}

void Qor_NsaShow::reIndexScenes(const Qor_Interface& nsaInterface) {
    Qor_NsaShow_ReIndexScenes(_handle, nsaInterface.getHandle());
}

void Qor_NsaShow::showXML(const std::string& path) {
    if (path.empty())
        Qor_NsaShow_ShowXML(_handle);
    else
        Qor_NSaShow_WriteToXMLFile(_handle, path.c_str());
}

void Qor_NsaShow::deleteShow() {
    // Handle 0 means the show is already deleted or was never made, and then its lists are left as
    // they are.
    if (_handle == 0) return;
    for (const auto& tca : _nsaTcaList) tca->deleteTca();
    for (const auto& zone : _nsaZoneList) zone->deleteZone();
    _nsaZoneList.clear();
    _nsaTcaList.clear();
    // This also sets _handle to 0, which is what makes a second deleteShow return at once.
    releaseNsaPart(_handle);
}

}  // namespace Qorvane
