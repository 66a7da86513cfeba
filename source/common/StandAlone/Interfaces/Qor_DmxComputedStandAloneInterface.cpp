#include "Qor_DmxComputedStandAloneInterface.h"

#include <memory>

#include "ObjectModel/Qor_NamedVariant.h"
#include "Runtime/Qor_Object.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_SceneIndex.h"

Qor_DmxComputedStandAloneInterface::Qor_DmxComputedStandAloneInterface()
    : Qor_Interface(Qor_InterfaceType_DmxComputedStandAlone) {}

Qor_DmxComputedStandAloneInterface::~Qor_DmxComputedStandAloneInterface() = default;

const std::string& Qor_DmxComputedStandAloneInterface::DefaultProjectDirectory() {
    static const std::string directory("Show1");
    return directory;
}

void Qor_DmxComputedStandAloneInterface::addCallBackOnProgress(CallBackOnProgress* listener) {
    if (listener) _progressListeners.addListener(listener);
}

void Qor_DmxComputedStandAloneInterface::removeCallBackOnProgress(CallBackOnProgress* listener) {
    if (listener) _progressListeners.removeListener(listener);
}

void Qor_DmxComputedStandAloneInterface::emitWritingProgress(const Qor_Device* device,
                                                             uint32_t step, uint32_t stepCount,
                                                             const Qor_WString& text) {
    _progressListeners.emitListener(&CallBackOnProgress::OnStandAloneWritingProgress, device, step,
                                    stepCount, text);
}

void Qor_DmxComputedStandAloneInterface::emitReadingProgress(const Qor_Device* device,
                                                             uint32_t step, uint32_t stepCount,
                                                             const Qor_WString& text) {
    _progressListeners.emitListener(&CallBackOnProgress::OnStandAloneReadingProgress, device, step,
                                    stepCount, text);
}

bool Qor_DmxComputedStandAloneInterface::writeDemoShow_8_Scenes() {
    return pWriteDemoShow(&Qor_CsaShow::DemoShow8Scenes);
}

bool Qor_DmxComputedStandAloneInterface::writeDemoShow_6_Scenes() {
    return pWriteDemoShow(&Qor_CsaShow::DemoShow6Scenes);
}

bool Qor_DmxComputedStandAloneInterface::pWriteDemoShow(Qor_CsaShow* (*build)(Qor_SceneIndex&,
                                                                              uint32_t)) {
    std::unique_ptr<Qor_SceneIndex> index(getCsaSpecification()->createSceneIndex());
    if (!index) {
        Qor_Object::setErrorD(Qor_Error_Qor_InternalError, std::string());
        return false;
    }
    std::unique_ptr<Qor_CsaShow> show(build(*index, getMaxChannelCount()));
    // The show's scenes and steps go with it whatever the write gives.
    struct Cleaner {
        ~Cleaner() { show.deleteAndCleanContents(); }
        Qor_CsaShow& show;
    } cleaner{*show};
    return writeShow(*show, DefaultProjectDirectory(), true);
}

uint64_t Qor_DmxComputedStandAloneInterface::getMaxStepCount(uint32_t channelCount,
                                                             uint32_t sceneCount) {
    const int32_t version = getShowVersionNeedByDevice();
    if (version == Qor_StandAloneTypeAndConstants::ShowVersion_CsaV2 ||
        version == Qor_StandAloneTypeAndConstants::ShowVersion_CsaV3)
        return Qor_CsaShow::getMaxStepCount(getMaxShowSize(), *this, channelCount, sceneCount);
    if (version > Qor_StandAloneTypeAndConstants::ShowVersion_SsaBase &&
        version <= Qor_StandAloneTypeAndConstants::ShowVersion_SsaBase + 4)
        Qor_Object::setErrorD(Qor_Error_Qor_NotSupported, std::string());
    return 0;
}

Qor_Variant Qor_DmxComputedStandAloneInterface::rgbWModeWithName(int32_t mode) {
    if (mode == RgbW_OptimizeColorQuality)
        return Qor_NamedVariant(Qor_WString(L"Optimize Color Quality"), Qor_Variant(0));
    if (mode == RgbW_OptimizeLumenOutput)
        return Qor_NamedVariant(Qor_WString(L"Optimize Lumen Output"), Qor_Variant(1));
    return Qor_Variant();
}

std::list<Qor_Variant> Qor_DmxComputedStandAloneInterface::RgbWModeValues() {
    return {rgbWModeWithName(RgbW_OptimizeColorQuality),
            rgbWModeWithName(RgbW_OptimizeLumenOutput)};
}
