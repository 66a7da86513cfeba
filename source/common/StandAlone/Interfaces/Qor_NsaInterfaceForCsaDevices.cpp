#include "StandAlone/Interfaces/Qor_NsaInterfaceForCsaDevices.h"

#include <memory>

#include "Qor_Debug.h"
#include "Qor_MutexLocker.h"
#include "Qor_Object.h"
#include "Qor_Thread.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Qor_CsaShow.h"

Qor_NsaInterfaceForCsaDevices::Qor_NsaInterfaceForCsaDevices(
    Qor_DmxComputedStandAloneInterface* csa)
    : Qor_Object("Qor_NsaInterfaceForCsaDevices"),
      Qor_NsaSpecificationForCsa(csa->getCsaSpecification()),
      _csa(csa) {
    _csa->addCallBackOnProgress(this);
}

Qor_NsaInterfaceForCsaDevices::~Qor_NsaInterfaceForCsaDevices() {
    _csa->removeCallBackOnProgress(this);
}

void Qor_NsaInterfaceForCsaDevices::OnStandAloneWritingProgress(const Qor_Device* device,
                                                                uint32_t step, uint32_t stepCount,
                                                                const Qor_WString& text) {
    emitWritingProgress(device, step, stepCount, text);
}

void Qor_NsaInterfaceForCsaDevices::OnStandAloneReadingProgress(const Qor_Device* device,
                                                                uint32_t step, uint32_t stepCount,
                                                                const Qor_WString& text) {
    emitReadingProgress(device, step, stepCount, text);
}

bool Qor_NsaInterfaceForCsaDevices::writeShow(Qor_NsaShow& show, const std::string& directory,
                                              bool keepConf) {
    if (!addDefault(show) || !checkNsaShow(show)) return false;
    std::unique_ptr<Qor_CsaShow> converted(show.exportToCsaShow());
    if (!converted) return false;
    const bool written = _csa->writeShow(*converted, directory, keepConf);
    converted->deleteAndCleanContents();
    return written;
}

bool Qor_NsaInterfaceForCsaDevices::writeShow(const Qor_SsaShow&, const std::string&, bool) {
    {
        Qor_MutexLocker locker(&Qor_Debug::streamMutex());
        getClassErrorStream() << Qor_Debug::getStringTime() << "[Erro]["
                              << Qor_Thread::callingThreadName()
                              << "][Qor_NsaInterfaceForCsaDevices::writeShow]This function "
                                 "cannot be implemented by Qor_NsaInterfaceForCsaDevices"
                              << std::endl;
    }
    Qor_Object::setErrorD(Qor_Error_UsageError, std::string());
    return false;
}

bool Qor_NsaInterfaceForCsaDevices::writeShow(const Qor_CsaShow& show, const std::string& directory,
                                              bool keepConf) {
    return _csa->writeShow(show, directory, keepConf);
}

bool Qor_NsaInterfaceForCsaDevices::readProjectFile(const std::string& fileName,
                                                    std::vector<unsigned char>& content,
                                                    const std::string& directory) {
    return _csa->readProjectFile(fileName, content, directory);
}

bool Qor_NsaInterfaceForCsaDevices::readShowMap(std::vector<unsigned char>&) {
    Qor_Object::setErrorD(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_NsaInterfaceForCsaDevices::eraseShow() { return _csa->eraseShow(); }
bool Qor_NsaInterfaceForCsaDevices::enterStandAloneMode() { return _csa->enterStandAloneMode(); }
bool Qor_NsaInterfaceForCsaDevices::leaveStandAloneMode() { return _csa->leaveStandAloneMode(); }
bool Qor_NsaInterfaceForCsaDevices::isInStandAloneMode() { return _csa->isInStandAloneMode(); }
uint64_t Qor_NsaInterfaceForCsaDevices::getHwMemorySize() { return _csa->getHwMemorySize(); }
