/*
 * Joins the USB test model to the AT channel and the module control, stops that channel before
 * destruction, and counts re-initialisations while answering the result the test chose.
 */
#include "support/Usb/TestUsbWifiModel.h"

TestUsbWifiModel::TestUsbWifiModel(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("TestUsbWifiModel"),
      Qor_OrbInternetInterface(this),
      Qor_WifiEsp82xx(this, static_cast<Qor_AtInterface*>(this), nullptr),
      TestUsbModel(std::move(transfer), bus),
      Qor_OrbUsbAt(this),
      Qor_OrbUsbEsp82xx(this, static_cast<Qor_AtInterface*>(this), nullptr) {}

TestUsbWifiModel::~TestUsbWifiModel() {
    // The channel's read must not end into a half-destroyed object.
    stopAt();
    if (getAtState() == FlashSlip) leaveFlashSlipMode();
}

bool TestUsbWifiModel::reInitWifi() {
    ++reInitCount;
    return reInitResult;
}
