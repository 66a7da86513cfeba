#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11DNet.h"

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"

namespace {

// The bus builds this leaf for its device type from the library's load on.
[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbNetBus::registerModel(Qor_Parvo11DNetModel::NetType, &Qor_Parvo11DNet::createDiscovered,
                                 &Qor_Parvo11DNet::createManual);
    return true;
}();

}  // namespace

// No outputs on the panel.
std::vector<Qor_IoPortInterface::OutputDescription> Qor_Parvo11DNetModel::outputs() { return {}; }

std::map<size_t, size_t> Qor_Parvo11DNetModel::outputMap() { return {}; }
