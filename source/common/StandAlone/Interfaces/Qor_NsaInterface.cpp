/*
 * Supplies the default answers of an NSA device and writes the built-in demo and empty shows. Both
 * are built in memory, passed to the virtual writeShow for the default project folder with
 * keepConf set, and freed here whatever the outcome. Transfers that don't apply go through
 * pLogUsage, which logs a line and sets the usage error.
 */
#include "Qor_NsaInterface.h"

#include <memory>
#include <ostream>

#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Qor_SceneIndex.h"

namespace {
const char* const Deprecated = "This function is deprecated so not implemented by Qor_NsaInterface";
}

Qor_NsaInterface::Qor_NsaInterface() = default;

Qor_NsaInterface::~Qor_NsaInterface() = default;

Qor_NsaInterface::ShowRoom Qor_NsaInterface::showRoom(Qor_NsaShow&, const std::string&) {
    return ShowRoomNotTold;
}

// The default ignores the setting; an implementation that can honour it overrides this.
void Qor_NsaInterface::setEraseFirstAllowed(bool) {}

Qor_NsaInterface::WriteLeft Qor_NsaInterface::lastWriteLeft() const { return WriteLeftNotTold; }

// The inner block releases the stream mutex before the error is set, so the lock covers only the
// output.
void Qor_NsaInterface::pLogUsage(const char* method, const char* text) const {
    {
        Qor_MutexLocker locker(&Qor_Debug::streamMutex());
        getClassErrorStream() << Qor_Debug::getStringTime() << "[Erro]["
                              << Qor_Thread::callingThreadName() << "][Qor_NsaInterface::" << method
                              << "]" << text << std::endl;
    }
    QOR_SET_ERROR(Qor_Error_UsageError, "");
}

bool Qor_NsaInterface::writeShow(const std::vector<unsigned char>&) {
    pLogUsage("writeShow", Deprecated);
    return false;
}

bool Qor_NsaInterface::readShow(std::vector<unsigned char>&) {
    pLogUsage("readShow", Deprecated);
    return false;
}

bool Qor_NsaInterface::readShow(Qor_CsaShow&) {
    pLogUsage("readShow", "This function cannot be implemented by Qor_NsaInterface");
    return false;
}

int32_t Qor_NsaInterface::getShowVersionIntoDevice() {
    pLogUsage("getShowVersionIntoDevice",
              "TODO!! when we need to perform show version migration management on SSA device");
    return ShowVersion_SsaBase;
}

bool Qor_NsaInterface::writeDemoShow() {
    const uint32_t channels = getMaxChannelCount();
    // The index is declared before the show is built and so outlives it.
    std::unique_ptr<Qor_SceneIndex> index(createSceneIndex());
    if (!index) {
        // The demo builder numbers its scenes with the device's index.
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    Qor_NsaShow* show = Qor_NsaShow::DemoShow8Scenes(index.get(), channels);
    // No error is set here, so the one left by the builder stands.
    if (!show) return false;
    const bool written = writeShow(*show, DefaultProjectDirectory(), true);
    // Contents are released first, then the show object, also after a failed write.
    show->deleteAndCleanContents();
    delete show;
    return written;
}

bool Qor_NsaInterface::writeEmptyShow() {
    // The interface passes itself, so the empty show can be built to this device's limits.
    Qor_NsaShow* show = Qor_NsaShow::CreateEmptyShow(this);
    if (!show) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    const bool written = writeShow(*show, DefaultProjectDirectory(), true);
    delete show;
    return written;
}
