/*
 * Completes a show with the defaults a device needs and answers lookups about its patch kinds.
 * addDefault changes the show in place and takes the patch from getDefaultPatchIo, which cuts the
 * device's maximum channel count into DMX entries of up to 512 channels. Universe counts come from
 * the device's own getPatchIoSpecification, while names, channel limits and modes come from the
 * shared patchOutMap.
 */
#include "Qor_NsaSpecification.h"

#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaTcaSupport.h"

Qor_NsaSpecification::~Qor_NsaSpecification() = default;

bool Qor_NsaSpecification::addDefault(Qor_NsaShow& show) const {
    // What the show already holds is kept. A failure here returns before the patch and the channel
    // count are touched.
    if (show.getZonesCount() == 0 && !show.addDefaultZone()) return false;
    if (patchIoIsAvailable() && show.getPatchIoEntryCount() == 0)
        show.setPatchIo(getDefaultPatchIo());
    if (getShowVersionNeedByDevice() == ShowVersion_CsaV2 && (show.getChannelsCount() & 1))
        show.setChannelsCount(static_cast<unsigned long>(show.getChannelsCount() + 1));
    return true;
}

std::vector<Qor_StandAloneTypeAndConstants::PatchIoInfo> Qor_NsaSpecification::getDefaultPatchIo()
    const {
    // 0xFFFF marks that no DMX kind was seen. It becomes 0, hence an empty patch, when the device
    // has patch IO without DMX, and stays as the bound when patch IO is unavailable.
    uint32_t universes = 0xFFFF;
    if (patchIoIsAvailable()) {
        for (const PatchIoSpecification& kind : getPatchIoSpecification()) {
            if (kind.ioType == PatchIo_Dmx) universes = kind.universeCount;
        }
        if (universes == 0xFFFF) universes = 0;
    }
    std::vector<PatchIoInfo> patch;
    const uint32_t channels = getMaxChannelCount();
    uint32_t i = 0;
    for (; i < channels / 512; ++i) {
        if (i < universes)
            patch.emplace_back(uint16_t(i * 512), 0, 512, PatchIo_Dmx, uint8_t(i),
                               Qor_IoMode_Output);
    }
    // i is now channels / 512, the index of the partial universe. With 1200 channels and 3
    // universes the loop adds entries at 0 and 512, and this one starts at 1024 with 176 channels;
    // with 2 universes it is left out.
    if (channels % 512 != 0 && i < universes)
        patch.emplace_back(uint16_t(i * 512), 0, uint16_t(channels % 512), PatchIo_Dmx, uint8_t(i),
                           Qor_IoMode_Output);
    return patch;
}

std::set<uint16_t> Qor_NsaSpecification::getAvailableSpecialeIndex() const {
    std::set<uint16_t> indexes{SceneIndex_Blackout};
    if (canMemoriseLastPlayedScene()) indexes.insert(SceneIndex_Reserved);
    return indexes;
}

std::vector<Qor_StandAloneTypeAndConstants::PatchIoType> Qor_NsaSpecification::getAvailablePatchIo()
    const {
    std::vector<PatchIoType> types;
    for (const PatchIoSpecification& kind : getPatchIoSpecification()) types.push_back(kind.ioType);
    return types;
}

uint8_t Qor_NsaSpecification::ioTypeToUniverseCount(PatchIoType type) const {
    for (const PatchIoSpecification& kind : getPatchIoSpecification()) {
        if (kind.ioType == type) return kind.universeCount;
    }
    // Zero for a kind the device lacks makes checkPatchIoEntry refuse every universe number of
    // that kind.
    return 0;
}

std::string Qor_NsaSpecification::ioTypeToName(PatchIoType type) {
    auto it = patchOutMap.find(type);
    return it == patchOutMap.end() ? std::string() : it->second.name;
}

uint16_t Qor_NsaSpecification::ioTypeToMaxChannelCount(PatchIoType type) {
    auto it = patchOutMap.find(type);
    return it == patchOutMap.end() ? 0 : it->second.maxChannelCount;
}

std::vector<Qor_IoMode> Qor_NsaSpecification::ioTypeToIoMode(PatchIoType type) {
    auto it = patchOutMap.find(type);
    return it == patchOutMap.end() ? std::vector<Qor_IoMode>() : it->second.ioModes;
}
