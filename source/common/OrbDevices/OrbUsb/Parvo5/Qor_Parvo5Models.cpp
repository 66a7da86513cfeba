#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Parvo5/Qor_Parvo5C.h"
#include "OrbDevices/OrbUsb/Parvo5/Qor_Parvo5D.h"

namespace {

// The factory builds the models for their product ids from the library's load on.
[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo5CTraits::Pid, &Qor_Parvo5C::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo5DTraits::Pid, &Qor_Parvo5D::create);
    return true;
}();

}  // namespace
