#include "Production/Procedure/Qor_OrbDeviceProducerProcedure.h"

#include "ObjectModel/Qor_Device.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/Qor_OrbDevice.h"
#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"
#include "Production/TestSteps/Qor_ProductionClock.h"
#include "StandAlone/Interfaces/Qor_DmxComputedStandAloneInterface.h"

namespace {
// The registered software that scans for the produced device's access point.
constexpr int kWifiTestingSoftware = 10;
}  // namespace

Qor_OrbDeviceProducerProcedure::Qor_OrbDeviceProducerProcedure(Qor_OrbDeviceProducer& producer,
                                                               Qor_Device* device, uint32_t total)
    : _producer(producer), _device(device), _total(total) {}

void Qor_OrbDeviceProducerProcedure::emit(uint32_t index, const wchar_t* text) {
    _producer.emitProducerProgress(&_producer, index, _total, Qor_WString(text), false);
}

void Qor_OrbDeviceProducerProcedure::report(const wchar_t* text) { emit(_counter++, text); }

void Qor_OrbDeviceProducerProcedure::pause(uint32_t milliseconds) {
    Qor_ProductionClock::get().sleepMs(milliseconds);
}

bool Qor_OrbDeviceProducerProcedure::piece(const wchar_t* prompt, uint32_t waitMs,
                                           const Action& action, const wchar_t* error,
                                           const wchar_t* success) {
    if (prompt) report(prompt);
    if (waitMs) pause(waitMs);
    const bool passed = action();
    const uint32_t index = _counter ? _counter - 1 : 0;
    if (!passed) {
        if (error) emit(index, error);
        return false;
    }
    if (success) emit(index, success);
    return true;
}

bool Qor_OrbDeviceProducerProcedure::loopBack(const wchar_t* prompt, uint32_t waitMs) {
    return piece(
        prompt, waitMs, [this] { return _producer.testDeviceDmx_1To2universe(_device); },
        L"Test DMX... ERROR", L"Test DMX... OK");
}

bool Qor_OrbDeviceProducerProcedure::weakLoopBack() {
    return piece(
        L"Test DMX... 1->2?", 250,
        [this] { return _producer.testDeviceDmx_1To2universeWeak(_device); }, L"Test DMX... ERROR",
        L"Test DMX... OK");
}

bool Qor_OrbDeviceProducerProcedure::colours(const wchar_t* prompt) {
    return piece(
        prompt, 250, [this] { return _producer.testDeviceDMX_RGB(_device); }, L"Test DMX... ERROR",
        L"Test DMX... OK");
}

bool Qor_OrbDeviceProducerProcedure::framedColours() {
    return _producer.testDeviceDMX_BlackOut(_device) && colours() &&
           _producer.testDeviceDMX_BlackOut(_device);
}

bool Qor_OrbDeviceProducerProcedure::standAlone(uint32_t waitMs, const wchar_t* success) {
    return piece(
        L"Test Stand Alone... Try to change scene", waitMs,
        [this] { return _producer.testStandAlone(_device); }, L"Test Stand Alone... ERROR",
        success);
}

bool Qor_OrbDeviceProducerProcedure::ethernet(const wchar_t* success) {
    return piece(
        L"Test Ethernet...", 800, [this] { return _producer.testDeviceEthernet(_device); },
        L"Test Ethernet... ERROR", success);
}

bool Qor_OrbDeviceProducerProcedure::buttons(uint32_t maxButtons) {
    return piece(
        L"Test Button... ", 0,
        [this, maxButtons] { return _producer.testButtons(_device, maxButtons); },
        L"Test Button... ERROR", L"Test Button... OK");
}

bool Qor_OrbDeviceProducerProcedure::buttonsOrPorts() {
    return piece(
        L"Test Buttons Or Ports... ", 0,
        [this] { return _producer.testButtonsOrPorts(_device, 3); },
        L"Test Buttons Or Ports... ERROR", L"Test Buttons Or Ports... OK");
}

bool Qor_OrbDeviceProducerProcedure::selfDmx() {
    return piece(
        L"Self-test DMX...", 250,
        [this] {
            return _producer.testDeviceDmx_Self(_device) &&
                   _producer.testDeviceDMX_BlackOut(_device);
        },
        L"Self-test DMX... ERROR");
}

bool Qor_OrbDeviceProducerProcedure::wifi(const Qor_String& accessPointName) {
    const Qor_Qorstack* library = Qor_Qorstack::pInstance();
    if (!library || static_cast<int>(library->getSoftware()) != kWifiTestingSoftware) {
        report(L"Test Wifi skipped");
        return true;
    }
    return piece(
        L"Test Wifi... ", 0,
        [&] {
            return Qor_OrbDeviceProducer::testWifi(_producer.getWifiDeviceTest(), accessPointName);
        },
        L"Test Wifi... ERROR", L"Test Wifi... OK");
}

bool Qor_OrbDeviceProducerProcedure::open(const wchar_t* prompt, bool skipWhenOpen) {
    return piece(
        prompt, 0,
        [this, skipWhenOpen] {
            return _device && ((skipWhenOpen && _device->isOpen()) || _device->open(true));
        },
        nullptr);
}

bool Qor_OrbDeviceProducerProcedure::reportedOpen() {
    return piece(
        L"Post Production: Open device", 0, [this] { return _device && _device->open(true); },
        L"Open device...ERROR", L"Open device...OK");
}

bool Qor_OrbDeviceProducerProcedure::standAloneToggle() {
    pause(200);
    auto* standAlone = _device ? dynamic_cast<Qor_DmxComputedStandAloneInterface*>(
                                     _device->getInterface(Qor_InterfaceType_DmxComputedStandAlone))
                               : nullptr;
    return standAlone && standAlone->enterStandAloneMode() && standAlone->leaveStandAloneMode();
}

bool Qor_OrbDeviceProducerProcedure::setClock(bool silent) {
    return piece(
        L"Post Production: Set Clock", 0,
        [this] { return _producer.postProductionSetClock(_device); },
        silent ? nullptr : L"Set Clock...ERROR");
}

bool Qor_OrbDeviceProducerProcedure::cardCheck() {
    return piece(
        L"Post Production: Check SD is present, and Format", 0,
        [this] { return _producer.postProductionCheckSD(_device); },
        L"Please insert an SD CARD...");
}

bool Qor_OrbDeviceProducerProcedure::writeShow(const wchar_t* prompt, const wchar_t* error) {
    return piece(
        prompt, 0,
        [this] {
            return _producer.postProductionWriteShow(_device,
                                                     _producer.getPostProductionActionDemoShowId());
        },
        error);
}

bool Qor_OrbDeviceProducerProcedure::demoShow() {
    const int32_t id = _producer.getPostProductionActionDemoShowId();
    return piece(
        id ? L"Post Production: Write Demo Show" : L"Post Production: Write No Show", 0,
        [this, id] { return _producer.postProductionWriteShow(_device, id); },
        L"Write memory...ERROR");
}

bool Qor_OrbDeviceProducerProcedure::macCheck(uint32_t macOffset) {
    return piece(
        L"Post Production: Check Mac Address", 0,
        [this, macOffset] { return _producer.postProductionCheckMac(_device, macOffset); },
        L"Check Mac Address... ERROR");
}

bool Qor_OrbDeviceProducerProcedure::peripherals(const wchar_t* error) {
    if (_producer.postProductionWritePeripheral(_device, _counter, _total)) return true;
    if (error) emit(_counter ? _counter - 1 : 0, error);
    return false;
}

bool Qor_OrbDeviceProducerProcedure::wifiModule() {
    return _producer.postProductionCheckWifiFirmwareVersion(_device, _counter, _total) &&
           _producer.postProductionConfigureWifi(_device, _counter, _total);
}

bool Qor_OrbDeviceProducerProcedure::restart() {
    report(L"Post Production: restart");
    if (_device) _device->restart(false, true);
    return true;
}

bool Qor_OrbDeviceProducerProcedure::isOpen(Qor_Device* device) {
    return device && device->isOpen();
}

Qor_String Qor_OrbDeviceProducerProcedure::accessPointName(Qor_Device* device) {
    const auto* orb = dynamic_cast<const Qor_OrbDevice*>(device);
    const std::string phrase = Qor_WifiEsp82xx::getAccessPointPrefix();
    if (!orb || !orb->isSerialNumberValid() || phrase.empty()) return Qor_String();
    return phrase + " " + std::to_string(orb->getSerialNumber());
}

bool Qor_OrbDeviceProducerProcedure::olderPostProduction(Qor_OrbDeviceProducer& producer,
                                                         Qor_Device* device) {
    Qor_OrbDeviceProducerProcedure run(producer, device, 4);
    pause(200);
    return run.open(L"Post Production: Open device") && run.standAloneToggle() && run.setClock() &&
           run.cardCheck() && run.cardShow();
}
