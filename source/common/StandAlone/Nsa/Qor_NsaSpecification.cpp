#include "Qor_NsaSpecification.h"

#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaTcaSupport.h"

Qor_NsaSpecification::~Qor_NsaSpecification() = default;

bool Qor_NsaSpecification::addDefault(Qor_NsaShow& show) const {
    if (show.getZonesCount() == 0 && !show.addDefaultZone()) return false;
    if (patchIoIsAvailable() && show.getPatchIoEntryCount() == 0)
        show.setPatchIo(getDefaultPatchIo());
    if (getShowVersionNeedByDevice() == ShowVersion_CsaV2 && (show.getChannelsCount() & 1))
        show.setChannelsCount(static_cast<unsigned long>(show.getChannelsCount() + 1));
    return true;
}

bool Qor_NsaSpecification::checkTcaVector(const Qor_NsaShow& show) const {
    Qor_NsaTcaSupport& rules = Qor_NsaTcaSupport::get();
    for (unsigned i = 0; i < show.getTcaCount(); ++i) {
        if (!rules.checkTca(show.getTca(i), this)) return false;
    }
    return true;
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
