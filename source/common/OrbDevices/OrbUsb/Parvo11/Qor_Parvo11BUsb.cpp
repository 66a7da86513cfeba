#include "OrbDevices/OrbUsb/Parvo11/Qor_Parvo11BUsb.h"

namespace {

// The factory builds this leaf for its product id from the library's load on.
[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo11BUsbModel::Pid, &Qor_Parvo11BUsb::create);
    return true;
}();

}  // namespace
