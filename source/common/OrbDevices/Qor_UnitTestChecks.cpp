#include "ObjectModel/Qor_OldProductCodeConverter.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Drune1/Qor_Drune1ANet.h"
#include "OrbDevices/OrbNet/Drune1/Qor_Drune1BNet.h"
#include "OrbDevices/OrbNet/Drune3/Qor_Drune3ANet.h"
#include "OrbDevices/OrbNet/Ek1/Qor_Ek1.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"
#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11ANet.h"
#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11BNet.h"
#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11DNet.h"
#include "OrbDevices/OrbNet/Parvo7/Qor_Parvo7BNet.h"
#include "OrbDevices/OrbNet/Varn/Qor_Varn1ANet.h"
#include "OrbDevices/OrbNet/Varn/Qor_Varn2ANet.h"
#include "OrbDevices/OrbUsb/Belvo1/Qor_Belvo1A.h"
#include "OrbDevices/OrbUsb/Drune1/Qor_Drune1A1KUsb.h"
#include "OrbDevices/OrbUsb/Drune1/Qor_Drune1AUsb.h"
#include "OrbDevices/OrbUsb/Drune1/Qor_Drune1BUsb.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2A.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2B.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2C.h"
#include "OrbDevices/OrbUsb/Drune3/Qor_Drune3AUsb.h"
#include "OrbDevices/OrbUsb/Drune4/Qor_Drune4A.h"
#include "OrbDevices/OrbUsb/Drune5/Qor_Drune5AUsb.h"
#include "OrbDevices/OrbUsb/Grendle/Qor_GrendleW1.h"
#include "OrbDevices/OrbUsb/Packets/Qor_OrbUsbConstantes.h"
#include "OrbDevices/OrbUsb/Parvo11/Qor_Parvo11Usb.h"
#include "OrbDevices/OrbUsb/Parvo7/Qor_Parvo7A.h"
#include "OrbDevices/OrbUsb/Parvo7/Qor_Parvo7BUsb.h"
#include "OrbDevices/OrbUsb/Parvo8/Qor_Parvo8A.h"
#include "OrbDevices/OrbUsb/Parvo8/Qor_Parvo8C.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9A.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9B.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9C.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9M.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9S.h"
#include "OrbDevices/OrbUsb/Varn/Qor_Varn1AUsb.h"
#include "OrbDevices/OrbUsb/Varn/Qor_Varn2AUsb.h"
#include "OrbDevices/Qor_OrbDevice.h"
#include "Runtime/Qor_Error.h"
#include "Runtime/Qor_Uint24_t.h"
#include "Runtime/Qor_UnitTest.h"
#include "StandAlone/Qor_ChannelSetting.h"

namespace {

// The Varn 1A has no check of its own; the Parvo 11 USB models share their transport's.
const Qor_UnitTest::ModelCheck kModels[] = {
    {"Qor_Varn1A", &Qor_OrbDevice::performStaticTest},
    {"Qor_Ek1", &Qor_Ek1::performStaticTest},
    {"Qor_Parvo7A", &Qor_Parvo7A::performStaticTest},
    {"Qor_Parvo7BUsb", &Qor_Parvo7BUsb::performStaticTest},
    {"Qor_Parvo7BNet", &Qor_Parvo7BNet::performStaticTest},
    {"Qor_Parvo8A", &Qor_Parvo8A::performStaticTest},
    {"Qor_Parvo8C", &Qor_Parvo8C::performStaticTest},
    {"Qor_Parvo9A", &Qor_Parvo9A::performStaticTest},
    {"Qor_Parvo9B", &Qor_Parvo9B::performStaticTest},
    {"Qor_Parvo9C", &Qor_Parvo9C::performStaticTest},
    {"Qor_Parvo9S", &Qor_Parvo9S::performStaticTest},
    {"Qor_Parvo9M", &Qor_Parvo9M::performStaticTest},
    {"Qor_Drune1AUsb", &Qor_Drune1AUsb::performStaticTest},
    {"Qor_Drune1ANet", &Qor_Drune1ANet::performStaticTest},
    {"Qor_Drune1A1KUsb", &Qor_Drune1A1KUsb::performStaticTest},
    {"Qor_Drune1BUsb", &Qor_Drune1BUsb::performStaticTest},
    {"Qor_Drune1BNet", &Qor_Drune1BNet::performStaticTest},
    {"Qor_Drune2A", &Qor_Drune2A::performStaticTest},
    {"Qor_Drune2B", &Qor_Drune2B::performStaticTest},
    {"Qor_Drune2C", &Qor_Drune2C::performStaticTest},
    {"Qor_Drune3AUsb", &Qor_Drune3AUsb::performStaticTest},
    {"Qor_Drune3ANet", &Qor_Drune3ANet::performStaticTest},
    {"Qor_Drune4A", &Qor_Drune4A::performStaticTest},
    {"Qor_Drune5AUsb", &Qor_Drune5AUsb::performStaticTest},
    {"Qor_Belvo1A", &Qor_Belvo1A::performStaticTest},
    {"Qor_Varn1AUsb", &Qor_Varn1AUsb::performStaticTest},
    {"Qor_Varn1ANet", &Qor_Varn1ANet::performStaticTest},
    {"Qor_Parvo11AUsb", &Qor_Parvo11Usb::performStaticTest},
    {"Qor_Parvo11ANet", &Qor_Parvo11ANet::performStaticTest},
    {"Qor_Parvo11BUsb", &Qor_Parvo11Usb::performStaticTest},
    {"Qor_Parvo11BNet", &Qor_Parvo11BNet::performStaticTest},
    {"Qor_Parvo11DUsb", &Qor_Parvo11Usb::performStaticTest},
    {"Qor_Parvo11DNet", &Qor_Parvo11DNet::performStaticTest},
    {"Qor_GrendleW1", &Qor_GrendleW1::performStaticTest},
    {"Qor_Varn2AUsb", &Qor_Varn2AUsb::performStaticTest},
    {"Qor_Varn2ANet", &Qor_Varn2ANet::performStaticTest},
};

const Qor_UnitTest::Check kCore[] = {
    &Qor_OrbNetBus::performStaticTest,        &Qor_ChannelSetting::performStaticTest,
    &Qor_OrbDevice::performStaticTest,        &Qor_OldProductCodeConverter::performStaticTest,
    &Qor_OrbNetConstant::performStaticTest,   &Qor_Error::performStaticTest,
    &Qor_OrbUsbConstantes::performStaticTest, &Qor_Uint24_t::performStaticTest,
};

// The runner's rows, in their fixed order, given before any program can call it.
[[maybe_unused]] const bool kGiven = (Qor_UnitTest::setStaticTests(kModels, kCore), true);

}  // namespace
