#include "Production/Producers/Qor_OrbDeviceProducerNewGeneration.h"

#include "ObjectModel/Qor_Device.h"
#include "Production/Procedure/Qor_ProductionStep.h"
#include "Production/Server/Qor_ProductionJson.h"
#include "Runtime/Qor_RWLLocker.h"

Qor_OrbDeviceProducerNewGeneration::Qor_OrbDeviceProducerNewGeneration()
    : Qor_Object("Qor_OrbDeviceProducerNewGeneration") {}

Qor_OrbDeviceProducerNewGeneration::~Qor_OrbDeviceProducerNewGeneration() {
    abortProductionSteps();
}

bool Qor_OrbDeviceProducerNewGeneration::postProductionAction(Qor_Device* device) {
    return performSteps(ProductionStepType_PostProduction, device);
}

bool Qor_OrbDeviceProducerNewGeneration::testDevice(Qor_Device* device) {
    if (!device || !device->isOpen()) return false;
    return performSteps(ProductionStepType_Test, device);
}

void Qor_OrbDeviceProducerNewGeneration::finalize(Qor_Device* device) {
    if (!device || !device->isOpen()) return;
    performSteps(ProductionStepType_Finalize, device);
    Qor_OrbDeviceProducer::finalize(device);
}

std::vector<Qor_OrbDeviceProducerNewGeneration::ProductionStepUid>
Qor_OrbDeviceProducerNewGeneration::getProductionProfileSteps() const {
    return pGetProductionProfileSteps(getProductionProfile());
}

bool Qor_OrbDeviceProducerNewGeneration::performSteps(ProductionStepType type, Qor_Device* device) {
    const std::vector<ProductionStepUid> steps = getProductionProfileSteps();
    const uint32_t total = static_cast<uint32_t>(steps.size());
    bool result = true;
    for (ProductionStepUid id : steps) {
        if (_aborted.load()) return false;
        {
            Qor_RWLLocker locker(_stepLock, Qor_ReadWriteLock::Write);
            _currentStep = stepsFactory(id);
            if (!_currentStep) return false;
        }
        bool stop = false;
        {
            Qor_RWLLocker locker(_stepLock, Qor_ReadWriteLock::Read);
            Qor_ProductionStep* step = _currentStep;
            if (step->getStepType() == type) {
                const uint32_t n = _stepCounter++;
                emitProducerProgress(this, n, total, step->getTextInfo(), false);
                const bool passed = step->performStep(device, this);
                const std::string name =
                    Qor_ProductionJsonEscaped(step->getTextInfo().toUtf8String());
                Qor_WString shown = step->getTextInfo();
                std::string entry = "{\"Id\":" + std::to_string(id) + ",\"Name\":\"" + name;
                if (passed) {
                    shown.append(L"...PASS");
                    emitProducerProgress(this, n, total, shown, false);
                    entry += "\",\"State\":true,\"ErrorCode\":0,\"ErrorDescription\":\"Pass\"}";
                } else {
                    shown.append(L"...ERROR");
                    emitProducerProgress(this, n, total, shown, false);
                    const std::string description = step->getErrorDescription().toUtf8String();
                    // A failed step is never passed on as code 0.
                    const int32_t code =
                        step->getErrorCode() ? step->getErrorCode() : Qor_Error_Qor_TestFailed;
                    QOR_SET_ERROR(static_cast<Qor_ErrorCode>(code), description);
                    entry += "\",\"State\":false,\"ErrorCode\":" + std::to_string(code) +
                             ",\"ErrorDescription\":\"" + Qor_ProductionJsonEscaped(description) +
                             (_aborted.load() ? " - ABORTED " : "") + "\"}";
                    result = false;
                    stop = step->isBlockingStep();
                }
                _productionLog += entry + ",";
            }
        }
        {
            Qor_RWLLocker locker(_stepLock, Qor_ReadWriteLock::Write);
            delete _currentStep;
            _currentStep = nullptr;
        }
        if (stop) return false;
    }
    return result;
}

bool Qor_OrbDeviceProducerNewGeneration::abortProductionSteps() {
    _aborted.store(true);
    Qor_RWLLocker locker(_stepLock, Qor_ReadWriteLock::Read);
    if (!_currentStep) return false;
    _currentStep->abortTest();
    return true;
}

Qor_WString Qor_OrbDeviceProducerNewGeneration::getJsonProductionLog() const {
    const bool passed = getTestResultCode() == 0 && getPostProductionResultCode() == 0;
    std::string steps = _productionLog;
    if (!steps.empty()) steps.pop_back();
    const std::string json =
        "{\"ProductionProfile\":\"" +
        Qor_ProductionJsonEscaped(getProductionProfileName(getProductionProfile())) +
        "\",\"State\":" + (passed ? "true" : "false") + ",\"StepsStatus\":[" + steps + "]}";
    Qor_WString text;
    text.fromUtf8String(json);
    return text;
}
