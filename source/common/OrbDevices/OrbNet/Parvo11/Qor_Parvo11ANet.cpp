#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11ANet.h"

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"

namespace {

// The bus builds this leaf for its device type from the library's load on.
[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbNetBus::registerModel(Qor_Parvo11ANetModel::NetType, &Qor_Parvo11ANet::createDiscovered,
                                 &Qor_Parvo11ANet::createManual);
    return true;
}();

}  // namespace

std::vector<Qor_IoPortInterface::OutputDescription> Qor_Parvo11ANetModel::outputs() {
    std::vector<Qor_IoPortInterface::OutputDescription> leds;
    for (const char* name : Qor_Parvo11A::ledNames)
        leds.push_back({name, Qor_Parvo11A::LedOutputStyle});
    return leds;
}

std::map<size_t, size_t> Qor_Parvo11ANetModel::outputMap() {
    return {Qor_Parvo11A::buttonOutputMap.begin(), Qor_Parvo11A::buttonOutputMap.end()};
}
