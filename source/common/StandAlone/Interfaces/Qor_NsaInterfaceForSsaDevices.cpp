/*
 * Converts an NSA show to a sampled show at a fixed frequency, has the device's sampled interface
 * write it, and then hands the NSA show to the device again for its settings. The NSA overload of
 * writeShow ends in the sampled overload, so both reach the device by the same call. _refusedHere
 * tells lastWriteLeft whether the latest attempt got as far as the device's writer; if it did, the
 * device is asked for the outcome.
 */
#include "StandAlone/Interfaces/Qor_NsaInterfaceForSsaDevices.h"

#include <memory>
#include <ostream>

#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_Thread.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Qor_SceneIndex.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"

// ssa must not be null and must outlive this object, because the destructor calls it to unregister
// the callback.
Qor_NsaInterfaceForSsaDevices::Qor_NsaInterfaceForSsaDevices(Qor_DmxSampledStandAloneInterface* ssa)
    : Qor_Object("Qor_NsaInterfaceForSsaDevices"), Qor_NsaSpecificationForSsa(ssa), _ssa(ssa) {
    _ssa->addCallBackOnProgress(this);
}

Qor_NsaInterfaceForSsaDevices::~Qor_NsaInterfaceForSsaDevices() {
    _ssa->removeCallBackOnProgress(this);
}

void Qor_NsaInterfaceForSsaDevices::OnStandAloneWritingProgress(const Qor_Device* device,
                                                                uint32_t step, uint32_t stepCount,
                                                                const Qor_WString& text) {
    emitWritingProgress(device, step, stepCount, text);
}

void Qor_NsaInterfaceForSsaDevices::OnStandAloneReadingProgress(const Qor_Device* device,
                                                                uint32_t step, uint32_t stepCount,
                                                                const Qor_WString& text) {
    emitReadingProgress(device, step, stepCount, text);
}

bool Qor_NsaInterfaceForSsaDevices::writeShow(Qor_NsaShow& show, const std::string& directory,
                                              bool keepConf) {
    // Assumes a refusal until the device's writer is about to be called, so each early return
    // below leaves the previous show as the answer.
    _refusedHere = true;
    if (!addDefault(show) || !checkNsaShow(show)) return false;
    // Settings the model cannot take refuse the show before it is written.
    if (!_ssa->checkSettingsForNsaShow(show)) return false;
    std::unique_ptr<Qor_SceneIndex> index(createSceneIndex());
    if (!index) return false;
    std::unique_ptr<Qor_SsaShow> converted(show.exportToSsaShow(*index, ConversionFrequency));
    // The scene index serves the conversion only and is released before the write starts.
    index.reset();
    if (!converted) return false;
    // Calls the sampled overload, which clears _refusedHere. From here on, lastWriteLeft gives the
    // device's answer, even if the settings step below fails.
    const bool written = writeShow(*converted, directory, keepConf);
    converted->deleteAndCleanContents();
    if (!written) return false;
    return _ssa->writeSettingsForNsaShow(show);
}

// The sampled writer marks scenes while it samples them; the show's content is not changed.
bool Qor_NsaInterfaceForSsaDevices::writeShow(Qor_SsaShow& show, const std::string& directory,
                                              bool keepConf) {
    _refusedHere = false;
    return _ssa->writeShow(show, directory, keepConf);
}

// The device answers with a plain number, and the cast relies on it using the numbering of
// WriteLeft. A number above WriteLeftNoShow is reported as WriteLeftNotTold.
Qor_NsaInterface::WriteLeft Qor_NsaInterfaceForSsaDevices::lastWriteLeft() const {
    if (_refusedHere) return WriteLeftPreviousShow;
    const uint8_t left = _ssa->showWriteLeft();
    return left <= WriteLeftNoShow ? WriteLeft(left) : WriteLeftNotTold;
}

bool Qor_NsaInterfaceForSsaDevices::writeShow(const Qor_CsaShow&, const std::string&, bool) {
    {
        Qor_MutexLocker locker(&Qor_Debug::streamMutex());
        getClassErrorStream() << Qor_Debug::getStringTime() << "[Erro]["
                              << Qor_Thread::callingThreadName()
                              << "][Qor_NsaInterfaceForSsaDevices::writeShow]This function "
                                 "cannot be implemented by Qor_NsaInterfaceForSsaDevices"
                              << std::endl;
    }
    Qor_Object::setErrorD(Qor_Error_UsageError, std::string());
    // The device was not called, so lastWriteLeft must not pass on its answer about an earlier
    // write.
    _refusedHere = true;
    return false;
}

bool Qor_NsaInterfaceForSsaDevices::readProjectFile(const std::string& fileName,
                                                    std::vector<unsigned char>& content,
                                                    const std::string& directory) {
    return _ssa->readProjectFile(fileName, content, directory);
}

bool Qor_NsaInterfaceForSsaDevices::readShowMap(std::vector<unsigned char>& content) {
    return _ssa->readShowMap(content);
}

bool Qor_NsaInterfaceForSsaDevices::eraseShow() { return _ssa->eraseShow(); }
bool Qor_NsaInterfaceForSsaDevices::enterStandAloneMode() { return _ssa->enterStandAloneMode(); }
bool Qor_NsaInterfaceForSsaDevices::leaveStandAloneMode() { return _ssa->leaveStandAloneMode(); }
bool Qor_NsaInterfaceForSsaDevices::isInStandAloneMode() { return _ssa->isInStandAloneMode(); }
uint64_t Qor_NsaInterfaceForSsaDevices::getHwMemorySize() { return _ssa->getHwMemorySize(); }
