/*
 * Ties the Drune2A to the generic panel code: its 432-byte record is pinned at compile time, its
 * product id is registered with the device factory during static initialisation, and its default
 * record is built there too. The settings code works on raw record bytes and finds its fields
 * through the offsets that layout() hands out. Both write paths go through
 * Qor_Drune2Reenumeration, because the panel restarts once it has taken a record.
 */
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2A.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2DefaultRecord.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2Reenumeration.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2StaticTest.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"

namespace {

using Record = Qor_Drune2AConfiguration;

static_assert(sizeof(Record) == 432 && offsetof(Record, latitude) == 72 &&
                  offsetof(Record, startScene) == 88 && offsetof(Record, dimmerRange) == 97 &&
                  offsetof(Record, switchFunction) == 100 &&
                  offsetof(Record, stateMachine) == 102 && offsetof(Record, BlackOutScene) == 290,
              "the record's fields sit where the panel keeps them");

// Only the side effect of the initialiser matters. It hands over a function address, so it does
// not need DefaultConfiguration, which is initialised further down.
[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Drune2A::Pid, &Qor_Drune2A::create);
    return true;
}();

Record buildDefaults() {
    Record r = Qor_Drune2DefaultRecord<Record>("Drune2", false);
    std::memset(r.reserved92, 0xFF, sizeof r.reserved92);
    r.switchFunction = Qor_Drune2UiStateMachine::Switch_Port1;
    return r;
}

}  // namespace

const Qor_Drune2AC::Layout& Qor_Drune2AConfiguration::layout() {
    static const Qor_Drune2AC::Layout fields{
        offsetof(Record, startScene),      offsetof(Record, stateMachine),
        offsetof(Record, dimmerRange),     offsetof(Record, colorMode),
        offsetof(Record, colorDimmerZone), offsetof(Record, switchFunction)};
    return fields;
}

const Qor_Drune2A::Configuration Qor_Drune2A::DefaultConfiguration = buildDefaults();

// Qor_Object and Qor_XsaDevice are virtual bases, so the most derived class must initialise them
// itself; they are built before Qor_Drune2Model.
Qor_Drune2A::Qor_Drune2A(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Drune2"),
      Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this),
      Qor_Drune2Model(std::move(transfer), bus) {}

Qor_Drune2A::~Qor_Drune2A() = default;

bool Qor_Drune2A::performStaticTest() {
    Qor_Drune2StaticTest test("source/common/OrbDevices/OrbUsb/Drune2/Qor_Drune2A");
    // BlackOutScene starts at 290, so element 137 lies at 427. If this check fails, && skips the
    // version check.
    return test.check(offsetof(Configuration, BlackOutScene) + 137 == 427,
                      "offsetof(Configuration , BlackOutScene[137] ) == 427", __LINE__) &&
           test.checkVersions<Qor_Drune2A_Firmware>(__LINE__);
}

bool Qor_Drune2A::storeSettings(bool) {
    return Qor_Drune2Reenumeration::writeAndRebind(
        *this, [this] { return writeConfig(_configuration); }, SettleMs, false);
}

bool Qor_Drune2A::restoreDefaultSettings(bool) {
    if (!Qor_Drune2Reenumeration::writeAndRebind(
            *this, [this] { return writeDefaultConfig<Qor_Drune2A>(); }, SettleMs, true))
        return false;
    // Reached only after a successful rebind; a failed write or rebind returns false without a
    // reload.
    return reloadSettings();
}
