/*
 * Ties the Drune2B to the generic panel code in the same way as the Drune2A, with an 808-byte
 * record, its own defaults and button names. On top of that its constructor sets up the link that
 * enciphers the universe, naming the modulus to use. Storing settings and restoring defaults both
 * wait for the panel's restart through Qor_Drune2Reenumeration.
 */
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2B.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2DefaultRecord.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2Reenumeration.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2StaticTest.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"

namespace {

using Record = Qor_Drune2BConfiguration;

// The last field closes the record: 286 plus the 522 bytes of BlackOutScene gives 808.
static_assert(sizeof(Record) == 808 && offsetof(Record, startScene) == 84 &&
                  offsetof(Record, dimmerRange) == 91 && offsetof(Record, colorDimmerZone) == 93 &&
                  offsetof(Record, stateMachine) == 98 && offsetof(Record, BlackOutScene) == 286,
              "the record's fields sit where the panel keeps them");

[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Drune2B::Pid, &Qor_Drune2B::create);
    return true;
}();

Record buildDefaults() {
    Record r = Qor_Drune2DefaultRecord<Record>("Drune2+", false);
    std::memset(r.reserved86, 0xFF, sizeof r.reserved86);
    // These four bytes fill offsets 94 to 97, right before the state machine at 98, so the array
    // must not grow.
    const uint8_t carried[4] = {0x06, 0x0A, 0x3C, 0x00};
    std::memcpy(r.reserved94, carried, sizeof carried);
    return r;
}

}  // namespace

const Qor_Drune2BSettings::Layout& Qor_Drune2BConfiguration::layout() {
    // The zeros fill the colour-mode and switch-function slots, for which this record has no
    // field. They must not be used as offsets, since 0 is where the header starts.
    static const Qor_Drune2BSettings::Layout fields{
        offsetof(Record, startScene),      offsetof(Record, stateMachine),
        offsetof(Record, dimmerRange),     0,
        offsetof(Record, colorDimmerZone), 0};
    return fields;
}

const Qor_Drune2B::Configuration Qor_Drune2B::DefaultConfiguration = buildDefaults();

const std::vector<std::string>& Qor_Drune2B::buttonNames() {
    static const std::vector<std::string> names = {"Next", "Previous", "Mode", "On/Off"};
    return names;
}

// The virtual bases come first, then the model and finally the link, following the order of the
// base list.
Qor_Drune2B::Qor_Drune2B(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Drune2B"),
      Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this),
      Qor_Drune2Model(std::move(transfer), bus),
      Qor_Drune2Link(this, "drune2b.rsa_n") {}

Qor_Drune2B::~Qor_Drune2B() = default;

bool Qor_Drune2B::performStaticTest() {
    Qor_Drune2StaticTest test("source/common/OrbDevices/OrbUsb/Drune2/Qor_Drune2B");
    return test.checkVersions<Qor_Drune2B_Firmware>(__LINE__);
}

// Sends the model's copy, so changes made through the settings reach the panel only here.
bool Qor_Drune2B::storeSettings(bool) {
    return Qor_Drune2Reenumeration::writeAndRebind(
        *this, [this] { return writeConfig(_configuration); }, SettleMs, false);
}

bool Qor_Drune2B::restoreDefaultSettings(bool) {
    return Qor_Drune2Reenumeration::writeAndRebind(
        *this, [this] { return writeDefaultConfig<Qor_Drune2B>(); }, SettleMs, true);
}
