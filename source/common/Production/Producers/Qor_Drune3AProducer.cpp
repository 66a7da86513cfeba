#include "Production/Producers/Qor_Drune3AProducer.h"

#include "Interfaces/Qor_EthernetInterface.h"
#include "Interfaces/Qor_OrbSettingsInterface.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "ObjectModel/Qor_Variant.h"
#include "OrbDevices/Qor_OrbDevice.h"

namespace {
// Units from this serial on have peripherals to write, and from the next the sensitive
// touch keys.
constexpr uint32_t kFirstWithPeripherals = 656001;
constexpr uint32_t kFirstHighSense = 653001;

bool serialOf(Qor_Device* device, uint32_t& serial) {
    const auto* orb = dynamic_cast<const Qor_OrbDevice*>(device);
    if (!orb || !orb->isSerialNumberValid()) return false;
    serial = orb->getSerialNumber();
    return true;
}
}  // namespace

bool Qor_Drune3AProducer::testDevice(Qor_Device* device) {
    if (!Procedure::isOpen(device)) return false;
    Procedure run(*this, device, 5);
    return run.clock() && run.colours() && run.ethernet(L"Test Ethernet... OK") &&
           run.buttons(65535) && pReleaseDhcp(run);
}

bool Qor_Drune3AProducer::pReleaseDhcp(Procedure& run) {
    run.report(L"Release DHCP... ");
    Qor_Device* device = run.device();
    _ethernet =
        device->isInterfaceSupported(Qor_InterfaceType_Ethernet)
            ? dynamic_cast<Qor_EthernetInterface*>(device->getInterface(Qor_InterfaceType_Ethernet))
            : nullptr;
    const uint32_t index = run.counter() - 1;
    auto say = [&](const wchar_t* text) {
        emitProducerProgress(this, index, 5, Qor_WString(text), false);
    };
    if (!_ethernet || !_ethernet->isDhcpReleaseSupported()) {
        say(L"Release DHCP... not supported (ignored)");
        return true;
    }
    if (!_ethernet->releaseDhcp()) {
        say(L"Release DHCP... ERROR");
        return false;
    }
    say(L"Release DHCP... OK");
    return true;
}

bool Qor_Drune3AProducer::postProductionAction(Qor_Device* device) {
    Procedure run(*this, device, 6);
    if (!run.open(L"Post Production: Open device") || !run.setClock() || !run.cardCheck())
        return false;
    uint32_t serial = 0;
    if (serialOf(device, serial) && serial >= kFirstWithPeripherals) {
        if (!run.peripherals(nullptr)) return false;
    } else {
        // The later steps keep their numbers.
        ++run.counter();
    }
    if (!run.piece(
            L"Post Production: Set Capsens", 0, [&] { return postProductionSetCapsens(device); },
            L"Set Capsens...ERROR") ||
        !run.cardShow() || !run.macCheck(10000))
        return false;
    Procedure::pause(500);
    return true;
}

bool Qor_Drune3AProducer::postProductionSetCapsens(Qor_Device* device) {
    auto* settings = device && device->isInterfaceSupported(Qor_InterfaceType_OrbSettings)
                         ? dynamic_cast<Qor_OrbSettingsInterface*>(
                               device->getInterface(Qor_InterfaceType_OrbSettings))
                         : nullptr;
    Qor_SettingItem* item = settings ? settings->getSettingItemByName("S High sense") : nullptr;
    uint32_t serial = 0;
    if (!item || !serialOf(device, serial)) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    // A refused value would have the store write the old one back and the step pass.
    if (!item->setValue(Qor_Variant(serial >= kFirstHighSense), true)) return false;
    return settings->storeSettings(true);
}
