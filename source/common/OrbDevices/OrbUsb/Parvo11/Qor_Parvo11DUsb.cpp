#include "OrbDevices/OrbUsb/Parvo11/Qor_Parvo11DUsb.h"

namespace {

// The factory builds this leaf for its product id from the library's load on.
[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo11DUsbModel::Pid, &Qor_Parvo11DUsb::create);
    return true;
}();

}  // namespace
