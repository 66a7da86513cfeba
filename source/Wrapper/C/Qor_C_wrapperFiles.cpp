// Remote-control and file-manager functions.

#include <vector>

#include "Interfaces/Qor_FileManagerInterface.h"
#include "Runtime/Qor_Error.h"
#include "Runtime/Qor_MasterObject.h"
#include "StandAlone/Interfaces/Qor_RemoteControlInterface.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"

namespace {

using Remote = Qor_RemoteControlInterface;
using Files = Qor_FileManagerInterface;

// bloc's 8 bytes, least significant first (shifted as the signed value it is).
std::vector<unsigned char> blocBytes(int64_t bloc) {
    std::vector<unsigned char> bytes;
    bytes.reserve(8);
    // The low byte is taken first and the value then moves down 8 bits, so 258 (0x0102) gives 2, 1
    // and six zeros. The right shift of a negative value copies its sign, so -1 gives eight bytes
    // of 255.
    for (int i = 0; i < 8; ++i, bloc >>= 8)
        bytes.push_back(static_cast<unsigned char>(bloc & 0xFF));
    return bytes;
}

// The first name, or an empty text when there is none.
char* firstName(const std::vector<std::string>& names) {
    // The test must come first, as front() on an empty vector is undefined. An interface without
    // names thus gives an empty text, while a handle that does not resolve gives null.
    return Qor_CWrapper::newText(names.empty() ? std::string() : names.front());
}

// The volume's rules for a caller's name, kept for the device's own drive too: no drive
// prefix and no way up.
bool isSafePath(const std::string& path) {
    // A colon is refused anywhere in the name, not only after a drive letter.
    if (path.find(':') != std::string::npos) return false;
    size_t start = 0;
    // Each part between separators is compared whole, with both slash kinds counting: "a/../b" and
    // "a\\.." are refused, while "a..b" and "..." pass. The bound is <= so that the empty part
    // after a trailing separator is still a valid position for compare; after the last part, start
    // becomes size + 1 and the loop ends.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// The range test relies on Press being the lowest and ValueChange the highest enum value, with no
// gaps between. A type added outside these ends would be refused until the bounds move.
// isSceneAction depends on its own two ends in the same way.
bool isEventType(int32_t type) {
    return type >= Qor_IoEventType_Press && type <= Qor_IoEventType_ValueChange;
}

bool isSceneAction(int32_t action) {
    return action >= Remote::SceneOff && action <= Remote::SceneHueSet;
}

}  // namespace

extern "C" {

char* Qor_RemoteControlInterface_getInterfaceName(uint64_t handle) {
    QOR_CW_INTERFACE(remote, Remote, handle, nullptr)
    return Qor_CWrapper::newText(remote->getInterfaceName());
}

char* Qor_RemoteControlInterface_getSupportedProperties(uint64_t handle) {
    QOR_CW_INTERFACE(remote, Remote, handle, nullptr)
    return firstName(remote->getSupportedProperties());
}

char* Qor_RemoteControlInterface_getSupportedEvent(uint64_t handle) {
    QOR_CW_INTERFACE(remote, Remote, handle, nullptr)
    return firstName(remote->getSupportedEvents());
}

// The checks run before the cast, so only a listed event type reaches the interface. An unlisted
// one raises InvalidArgument, whereas triggerScene raises OutOfBoundsParameter for an unlisted
// action.
uint8_t Qor_RemoteControlInterface_sendEvent(uint64_t handle, const char* name, int32_t eventType,
                                             uint8_t value) {
    QOR_CW_INTERFACE(remote, Remote, handle, 0)
    QOR_CW_POINTER(name, 0)
    if (!isEventType(eventType)) {
        Qor_CWrapper::raise(Qor_Error_MVTR_InvalidArgument, std::string(), __LINE__);
        return 0;
    }
    const auto event = static_cast<Qor_IoEventType>(eventType);
    return remote->sendEvent(name, event, value) ? 1 : 0;
}

uint8_t Qor_RemoteControlInterface_startRemoteControlling(uint64_t handle) {
    QOR_CW_INTERFACE(remote, Remote, handle, 0)
    return remote->startRemoteControling(0) ? 1 : 0;
}

// The caller gives no reason for the stop, so the interface is told NoError.
void Qor_RemoteControlInterface_stopRemoteControlling(uint64_t handle) {
    QOR_CW_INTERFACE(remote, Remote, handle)
    remote->stopRemoteControlling(Qor_Error_NoError);
}

uint8_t Qor_RemoteControlInterface_isRemoteControlStarted(uint64_t handle) {
    QOR_CW_INTERFACE(remote, Remote, handle, 0)
    return remote->isRemoteControlStarted() ? 1 : 0;
}

// The interface receives the listener's raw pointer, not its handle. Removal resolves the same
// handle again, so it has to be called while the listener's handle is still valid.
void Qor_RemoteControlInterface_addListener(uint64_t handle, uint64_t listener) {
    QOR_CW_INTERFACE(remote, Remote, handle)
    QOR_CW_OBJECT(state, Remote::StateListener, listener)
    remote->addListener(state.get());
}

void Qor_RemoteControlInterface_removeListener(uint64_t handle, uint64_t listener) {
    QOR_CW_INTERFACE(remote, Remote, handle)
    QOR_CW_OBJECT(state, Remote::StateListener, listener)
    remote->removeListener(state.get());
}

// The null check has to precede isSafePath, whose std::string parameter cannot be built from a
// null pointer.
uint8_t Qor_RemoteControlInterface_readRemoteFile(uint64_t handle, const char* name, int64_t bloc) {
    QOR_CW_INTERFACE(remote, Remote, handle, 0)
    QOR_CW_POINTER(name, 0)
    if (!isSafePath(name)) {
        Qor_CWrapper::raise(Qor_Error_MVTR_InvalidArgument, std::string(), __LINE__);
        return 0;
    }
    // The vector starts as bloc's 8 bytes and is dropped on return: the caller learns only 1 or 0,
    // not what the read left in it.
    std::vector<uint8_t> scratch = blocBytes(bloc);
    return remote->readRemoteFile(name, scratch) ? 1 : 0;
}

void Qor_RemoteControlInterface_emitAllStatusValues(uint64_t handle) {
    QOR_CW_INTERFACE(remote, Remote, handle)
    remote->emitAllStatusValues();
}

void Qor_RemoteControlInterface_triggerScene(uint64_t handle, int32_t action, uint32_t index,
                                             uint16_t dimmer, uint16_t speed, uint32_t colour) {
    QOR_CW_INTERFACE(remote, Remote, handle)
    // An action outside the list would reach the device as a command it never defined.
    if (!isSceneAction(action)) {
        Qor_CWrapper::raise(Qor_Error_OutOfBoundsParameter, std::string(), __LINE__);
        return;
    }
    remote->triggerScene(static_cast<Remote::SceneAction>(action), index, dimmer, speed, colour);
}

// An unknown handle is told by the result alone: the table's 70 is taken back.
int32_t Qor_RemoteControlInterface_getInterfaceType(uint64_t handle) {
    // Without a valid master object there is no error table to use: errors stays null, and both
    // the saving and the restoring are skipped.
    Qor_Error* errors =
        Qor_MasterObject::masterObjectValid ? Qor_MasterObject::instance().errorTable() : nullptr;
    // The entry must be saved before the look-up, since a failed look-up overwrites it. Restoring
    // it afterwards leaves the caller's earlier error as the last one.
    const Qor_Error::ErrorWithMsg kept =
        errors ? errors->getLastEntry() : Qor_Error::ErrorWithMsg{};
    // The look-up is called directly instead of through QOR_CW_INTERFACE, because the failure path
    // has to restore the error entry before returning.
    auto remote = Qor_CWrapper::interface<Remote>(handle);
    if (!remote) {
        if (errors) errors->restoreEntry(kept);
        return -1;
    }
    return static_cast<int32_t>(remote->getInterfaceType());
}

char* Qor_FileManagerInterface_getInterfaceName(uint64_t handle) {
    QOR_CW_INTERFACE(files, Files, handle, nullptr)
    return Qor_CWrapper::newText(files->getInterfaceName());
}

// The content passed on is always bloc's 8 bytes: a bloc of 1 gives the byte 1 followed by seven
// zeros.
uint8_t Qor_FileManagerInterface_writeFile(uint64_t handle, const char* name, int64_t bloc) {
    QOR_CW_INTERFACE(files, Files, handle, 0)
    QOR_CW_POINTER(name, 0)
    return files->writeFile(name, blocBytes(bloc)) ? 1 : 0;
}

uint8_t Qor_FileManagerInterface_readFile(uint64_t handle, const char* name, int64_t bloc) {
    QOR_CW_INTERFACE(files, Files, handle, 0)
    QOR_CW_POINTER(name, 0)
    std::vector<unsigned char> scratch = blocBytes(bloc);
    return files->readFile(name, scratch, true) ? 1 : 0;
}

uint8_t Qor_FileManagerInterface_formatMemory(uint64_t handle) {
    QOR_CW_INTERFACE(files, Files, handle, 0)
    return files->formatMemory() ? 1 : 0;
}

// 0 is also returned when the handle does not resolve, so a size of 0 needs the last error to be
// understood.
uint64_t Qor_FileManagerInterface_getMemorySize(uint64_t handle) {
    QOR_CW_INTERFACE(files, Files, handle, 0)
    return files->getMemorySize();
}

void Qor_FileManagerInterface_addFileCallBackProgress(uint64_t handle, uint64_t listener) {
    QOR_CW_INTERFACE(files, Files, handle)
    QOR_CW_OBJECT(progress, Files::CallBackOnProgress, listener)
    files->addFileCallBackProgress(progress.get());
}

// The progress listener is matched by the pointer its handle resolves to, so remove it before
// giving up that handle.
void Qor_FileManagerInterface_removeFileCallBackProgress(uint64_t handle, uint64_t listener) {
    QOR_CW_INTERFACE(files, Files, handle)
    QOR_CW_OBJECT(progress, Files::CallBackOnProgress, listener)
    files->removeFileCallBackProgress(progress.get());
}

}  // extern "C"
