#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2C.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2DefaultRecord.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2StaticTest.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"

namespace {

using Record = Qor_Drune2CConfiguration;

static_assert(sizeof(Record) == 422 && offsetof(Record, latitude) == 68 &&
                  offsetof(Record, startScene) == 84 && offsetof(Record, dimmerRange) == 91 &&
                  offsetof(Record, switchFunction) == 94 && offsetof(Record, stateMachine) == 96 &&
                  offsetof(Record, BlackOutScene) == 284,
              "the record's fields sit where the panel keeps them");

[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Drune2C::Pid, &Qor_Drune2C::create);
    return true;
}();

Record buildDefaults() {
    Record r = Qor_Drune2DefaultRecord<Record>("Drune2", true);
    std::memset(r.reserved86, 0xFF, sizeof r.reserved86);
    r.switchFunction = Qor_Drune2UiStateMachine::Switch_Toggle;
    return r;
}

}  // namespace

const Qor_Drune2AC::Layout& Qor_Drune2CConfiguration::layout() {
    static const Qor_Drune2AC::Layout fields{
        offsetof(Record, startScene),      offsetof(Record, stateMachine),
        offsetof(Record, dimmerRange),     offsetof(Record, colorMode),
        offsetof(Record, colorDimmerZone), offsetof(Record, switchFunction)};
    return fields;
}

const Qor_Drune2C::Configuration Qor_Drune2C::DefaultConfiguration = buildDefaults();

Qor_Drune2C::Qor_Drune2C(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Drune2C"),
      Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this),
      Qor_Drune2Model(std::move(transfer), bus),
      Qor_Drune2Link(this, "drune2c.rsa_n") {}

Qor_Drune2C::~Qor_Drune2C() = default;

bool Qor_Drune2C::performStaticTest() {
    Qor_Drune2StaticTest test("source/common/OrbDevices/OrbUsb/Drune2/Qor_Drune2C");
    return test.checkVersions<Qor_Drune2C_Firmware>(__LINE__);
}

bool Qor_Drune2C::pWriteAndRestart(bool withoutRestart, bool defaults) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    const auto transfer = getUsbTransfert();
    // Only a restart hides the connection's departure from the application.
    if (transfer && !withoutRestart) transfer->setEmitHotPlugEvent(false);
    const bool written = defaults ? writeDefaultConfig<Qor_Drune2C>() : writeConfig(_configuration);
    if (!written) {
        if (transfer) transfer->setEmitHotPlugEvent(true);
        return false;
    }
    return withoutRestart || pRestart(false, true);
}

bool Qor_Drune2C::storeSettings(bool withoutRestart) {
    return pWriteAndRestart(withoutRestart, false);
}

bool Qor_Drune2C::restoreDefaultSettings(bool withoutRestart) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    return pWriteAndRestart(withoutRestart, true) && reloadSettings();
}
