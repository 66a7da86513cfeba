#include "OrbDevices/OrbUsb/Parvo11/Qor_Parvo11AUsb.h"

namespace {

// The factory builds this leaf for its product id from the library's load on.
[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo11AUsbModel::Pid, &Qor_Parvo11AUsb::create);
    return true;
}();

}  // namespace
