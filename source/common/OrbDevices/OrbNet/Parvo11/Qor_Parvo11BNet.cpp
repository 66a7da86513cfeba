#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11BNet.h"

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"

namespace {

// The bus builds this leaf for its device type from the library's load on.
[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbNetBus::registerModel(Qor_Parvo11BNetModel::NetType, &Qor_Parvo11BNet::createDiscovered,
                                 &Qor_Parvo11BNet::createManual);
    return true;
}();

}  // namespace

// No outputs on the panel.
std::vector<Qor_IoPortInterface::OutputDescription> Qor_Parvo11BNetModel::outputs() { return {}; }

std::map<size_t, size_t> Qor_Parvo11BNetModel::outputMap() { return {}; }
