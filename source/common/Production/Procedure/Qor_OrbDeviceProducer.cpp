#include "Production/Procedure/Qor_OrbDeviceProducer.h"

#include <algorithm>
#include <memory>
#include <new>

#include "ObjectModel/Qor_DeviceTypeNames.h"
#include "ObjectModel/Qor_OldProductCodeConverter.h"
#include "OrbDevices/Qor_OrbDevice.h"
#include "Production/Producers/Qor_OrbDeviceProducerModels.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {
struct Registration {
    Qor_DeviceTypeId first, last;
    Qor_OrbDeviceProducer::Creator creator;
};

Qor_Mutex& registryMutex() {
    static Qor_Mutex mutex{Qor_Mutex::Plain};
    return mutex;
}

std::vector<Registration>& registry() {
    static std::vector<Registration> rows;
    return rows;
}

constexpr Qor_DeviceTypeId kHighestProducedId = static_cast<Qor_DeviceTypeId>(69);
}  // namespace

Qor_OrbDeviceProducer::Qor_OrbDeviceProducer() : Qor_Object("Qor_OrbDeviceProducer") {}

Qor_OrbDeviceProducer::~Qor_OrbDeviceProducer() = default;

void Qor_OrbDeviceProducer::onFirmwareUpdatingProgress(const Qor_Device*, uint32_t done,
                                                       uint32_t total, const Qor_WString& text) {
    emitProducerProgress(this, done, total, text, true);
}

bool Qor_OrbDeviceProducer::writeFirmwareProduction(Qor_Device* device, IFirmwareBuilder* builder,
                                                    uint32_t serial, Qor_ProductCode productCode,
                                                    bool option) {
    const int32_t code = Qor_OldProductCodeConverter::QorProductCodeToProductionCode(productCode);
    return writeFirmwareProduction(device, builder, serial, static_cast<uint32_t>(code), option);
}

std::vector<Qor_ProductCode> Qor_OrbDeviceProducer::getSupportedProductsCodes() {
    return Qor_OrbDevice::getSupportedProductsCodesForDeviceTypeId(getProducedDeviceTypeId());
}

Qor_String Qor_OrbDeviceProducer::getProducedDeviceUID(uint32_t serial) {
    return "ORB:" + Qor_DeviceTypeNames::getDeviceTypeNameForTypeId(getProducedDeviceTypeId()) +
           ":" + std::to_string(serial);
}

Qor_OrbDeviceProducer* Qor_OrbDeviceProducer::getProducerForDevice(Qor_DeviceTypeId id) {
    Creator creator = nullptr;
    {
        Qor_MutexLocker locker(registryMutex());
        for (const Registration& row : registry())
            if (id >= row.first && id <= row.last) creator = row.creator;
    }
    // A recorded row stands in for the library's own producer of that model.
    return creator ? creator() : Qor_OrbDeviceProducerModels::create(id);
}

void Qor_OrbDeviceProducer::registerProducer(Qor_DeviceTypeId first, Qor_DeviceTypeId last,
                                             Creator creator) {
    Qor_MutexLocker locker(registryMutex());
    auto& rows = registry();
    rows.erase(std::remove_if(
                   rows.begin(), rows.end(),
                   [&](const Registration& row) { return row.first == first && row.last == last; }),
               rows.end());
    if (creator) rows.push_back({first, last, creator});
}

std::vector<Qor_DeviceTypeId> Qor_OrbDeviceProducer::getSupportedProducedDevicesIds() {
    std::vector<Qor_DeviceTypeId> ids;
    for (int32_t id = 0; id <= kHighestProducedId; ++id) {
        std::unique_ptr<Qor_OrbDeviceProducer> producer(
            getProducerForDevice(static_cast<Qor_DeviceTypeId>(id)));
        if (!producer) continue;
        const Qor_DeviceTypeId produced = producer->getProducedDeviceTypeId();
        if (std::find(ids.begin(), ids.end(), produced) == ids.end()) ids.push_back(produced);
    }
    return ids;
}

void Qor_OrbDeviceProducer::addCallBackOnProgress(CallBackOnProductionProgress* listener) {
    _progressListeners.addListener(listener);
}

void Qor_OrbDeviceProducer::removeCallBackOnProgress(CallBackOnProductionProgress* listener) {
    _progressListeners.removeListener(listener);
}

void Qor_OrbDeviceProducer::emitProducerProgress(Qor_OrbDeviceProducer* producer, uint32_t done,
                                                 uint32_t total, const Qor_WString& text,
                                                 bool isSubStep) {
    if (!isSubStep) {
        _currentStepText = text;
        _mainDone = done;
        _mainTotal = total;
        _scaledDone = _scaledTotal = 0;
        _progressListeners.emitListener(&CallBackOnProductionProgress::onProductionProgress,
                                        producer, done, total, text, false);
        return;
    }
    Qor_WString shown(_currentStepText);
    shown.append(L"> ");
    shown.append(text);
    uint32_t shownDone = _mainDone, shownTotal = _mainTotal;
    if (total != 0) {
        _scaledTotal = total * _mainTotal;
        _scaledDone = _mainDone * total + done;
        shownDone = _scaledDone;
        shownTotal = _scaledTotal;
    } else if (_scaledTotal != 0) {
        shownDone = _scaledDone;
        shownTotal = _scaledTotal;
    }
    _progressListeners.emitListener(&CallBackOnProductionProgress::onProductionProgress, producer,
                                    shownDone, shownTotal, shown, true);
}

void Qor_OrbDeviceProducer::emitAskUserAction(const Qor_String& message) {
    _progressListeners.emitListener(&CallBackOnProductionProgress::onAskUserAction, message);
}

bool Qor_OrbDeviceProducer::pRecord(bool passed, int32_t& code, Qor_WString& text,
                                    Qor_WString& description) {
    if (passed) {
        code = Qor_Error_NoError;
        text = Qor_WString(L"No Error");
    } else {
        // A failure that left no error of its own must not be recorded as a pass.
        if (getLastError() == Qor_Error_NoError) QOR_SET_ERROR(Qor_Error_Qor_TestFailed, "");
        code = getLastError();
        text.fromUtf8String(getLastErrorDescription());
    }
    description = text;
    return code == Qor_Error_NoError;
}

bool Qor_OrbDeviceProducer::testDeviceLogs(Qor_Device* device, Qor_WString& description) {
    // What an earlier call left is not this run's result.
    setErrorD(Qor_Error_NoError, std::string());
    const bool passed = testDevice(device);
    return pRecord(passed, _testResultCode, _testResultText, description);
}

bool Qor_OrbDeviceProducer::postProductionActionLogs(Qor_Device* device, Qor_WString& description) {
    // What an earlier call left is not this run's result.
    setErrorD(Qor_Error_NoError, std::string());
    const bool passed = postProductionAction(device);
    return pRecord(passed, _postProductionResultCode, _postProductionResultText, description);
}

bool Qor_OrbDeviceProducer::isSerialNumberValid(uint32_t serial) const {
    return getMinSerialNumber() <= serial && serial <= getMaxSerialNumber();
}

std::vector<Qor_OrbDeviceProducer::ProductionProfile>
Qor_OrbDeviceProducer::getAvailableProductionProfile() const {
    return {ProductionProfile_Factory, ProductionProfile_Shipping};
}

Qor_String Qor_OrbDeviceProducer::getProductionProfileName(ProductionProfile profile) const {
    switch (profile) {
        case ProductionProfile_Factory:
            return "Factory";
        case ProductionProfile_Shipping:
            return "Shipping";
    }
    return "Unknown";
}
