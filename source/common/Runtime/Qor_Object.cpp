/*
 * Gives objects a class name, ownership of other objects, and a route to the process-wide log
 * streams and last error. Owned objects sit in a lazily created list guarded by its own lock, and
 * are deleted with their owner unless released first. Log output passes through the object's own
 * switches to the streams held by Qor_MasterObject, falling back to the null stream. Error calls
 * go to the master object's error table, and most check masterObjectValid first, because they may
 * run before that object is built or after it is gone.
 */
#include "Runtime/Qor_Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <typeinfo>

#include "Runtime/Qor_Error.h"
#include "Runtime/Qor_MasterObject.h"
#include "Runtime/Qor_NullOStream.h"
#include "Runtime/Qor_OwnerObjects.h"
#include "Runtime/Qor_RWLLocker.h"

// The name stays empty here, so getClassName() falls back to the dynamic type.
Qor_Object::Qor_Object() : _createdAfterMasterObject(Qor_MasterObject::afterMasterObject) {}

Qor_Object::Qor_Object(const std::string& className)
    : _className(className), _createdAfterMasterObject(Qor_MasterObject::afterMasterObject) {}

// Copies the name only. Owned objects stay with the source, since two owners would each delete
// them.
Qor_Object::Qor_Object(const Qor_Object& other)
    : _className(other._className),
      _createdAfterMasterObject(Qor_MasterObject::afterMasterObject) {}

// Unlike the copy constructor this also takes the three log switches. The target keeps its own
// owned objects and its own creation flag.
Qor_Object& Qor_Object::operator=(const Qor_Object& other) {
    if (this != &other) {
        _errorSwitch = other._errorSwitch;
        _infoSwitch = other._infoSwitch;
        _warningSwitch = other._warningSwitch;
        _className = other._className;
    }
    return *this;
}

Qor_Object::~Qor_Object() {
    _aboutToBeDestroyed.store(true, std::memory_order_release);
    if (Qor_OwnerObjects* owned = _ownedObjects) {
        // Cleared before the deletions, so an owned object whose destructor calls
        // releaseOwnerShip() on this owner returns at once instead of changing the list being
        // walked.
        _ownedObjects = nullptr;
        {
            Qor_RWLLocker locker(owned->lock, Qor_ReadWriteLock::Write);
            for (Qor_Object* object : owned->objects) delete object;
            owned->objects.clear();
        }
        // The lock lives inside the list, so the locker's scope has to close before the list is
        // deleted.
        delete owned;
    }
}

std::string Qor_Object::getClassName() const {
    if (!_className.empty()) return _className;
    int status = 0;
    const char* mangled = typeid(*this).name();
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If
    // demangling fails, the mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

// Raises the flag ahead of ~Qor_Object(), which sets it again.
void Qor_Object::pAboutToBeDestroyed() {
    _aboutToBeDestroyed.store(true, std::memory_order_release);
}

void Qor_Object::takeOwnerShip(Qor_Object* object) {
    if (!object) return;
    if (!_ownedObjects) {
        // Once destruction is announced no new list is made, and the object is not taken: it
        // remains the caller's to delete.
        if (isAboutToBeDestroyed()) return;
        _ownedObjects = new Qor_OwnerObjects();
    }
    Qor_RWLLocker locker(_ownedObjects->lock, Qor_ReadWriteLock::Write);
    _ownedObjects->objects.insert(object);
}

void Qor_Object::releaseOwnerShip(Qor_Object* object) {
    if (!_ownedObjects) return;
    Qor_RWLLocker locker(_ownedObjects->lock, Qor_ReadWriteLock::Write);
    _ownedObjects->objects.erase(object);
}

void Qor_Object::deleteOwnedObject(Qor_Object* object) {
    if (!_ownedObjects) return;
    {
        Qor_RWLLocker locker(_ownedObjects->lock, Qor_ReadWriteLock::Write);
        _ownedObjects->objects.erase(object);
    }
    // Deleted after the lock is released, so the object's destructor can call back into this
    // owner's list without meeting a lock held here.
    delete object;
}

void Qor_Object::deleteOwnedObjects() {
    if (!_ownedObjects) return;
    Qor_RWLLocker locker(_ownedObjects->lock, Qor_ReadWriteLock::Write);
    for (Qor_Object* object : _ownedObjects->objects) delete object;
    // The empty list is kept and reused by the next takeOwnerShip().
    _ownedObjects->objects.clear();
}

namespace {
std::ostream& orNull(std::ostream* stream) {
    return stream ? *stream : static_cast<std::ostream&>(Qor_NullOStream::getInstance());
}
}  // namespace

// The switch is per object while the stream is shared by all. A switched-off object or an unset
// stream both end in the null stream, so callers can write without checking.
std::ostream& Qor_Object::getClassErrorStream() const {
    return _errorSwitch ? orNull(Qor_MasterObject::instance().errorStream())
                        : Qor_NullOStream::getInstance();
}
std::ostream& Qor_Object::getClassInfoStream() const {
    return _infoSwitch ? orNull(Qor_MasterObject::instance().infoStream())
                       : Qor_NullOStream::getInstance();
}
std::ostream& Qor_Object::getClassWarningStream() const {
    return _warningSwitch ? orNull(Qor_MasterObject::instance().warningStream())
                          : Qor_NullOStream::getInstance();
}
// No object is involved, so no switch applies, and the name argument is ignored.
std::ostream& Qor_Object::Qor_StaticErrorStream(const std::string&) {
    return orNull(Qor_MasterObject::instance().errorStream());
}
std::ostream& Qor_Object::Qor_StaticWarningStream(const std::string&) {
    return orNull(Qor_MasterObject::instance().warningStream());
}
std::ostream& Qor_Object::Qor_StaticInfoStream(const std::string&) {
    return orNull(Qor_MasterObject::instance().infoStream());
}
// Changes the stream for the whole process, not for one class. Passing null discards the output.
void Qor_Object::setClassErrorStream(std::ostream* stream) {
    Qor_MasterObject::instance().setErrorStream(stream);
}
void Qor_Object::setClassWarningStream(std::ostream* stream) {
    Qor_MasterObject::instance().setWarningStream(stream);
}
void Qor_Object::setClassInfoStream(std::ostream* stream) {
    Qor_MasterObject::instance().setInfoStream(stream);
}

void Qor_Object::setErrorD(Qor_ErrorCode code, const std::string& message, bool flag,
                           const std::string& file, uint32_t) {
    // Without a valid error table the error is dropped.
    if (!Qor_MasterObject::masterObjectValid) return;
    Qor_MasterObject::instance().errorTable()->setError(code, message, flag, file);
}

Qor_ErrorCode Qor_Object::getLastError() {
    if (!Qor_MasterObject::masterObjectValid) return Qor_Error_NotSet;
    return Qor_MasterObject::instance().errorTable()->getLastError();
}

// Tests the table pointer instead of masterObjectValid, so a call made before the master object
// exists builds it, where Qor_Object::getLastError() would just return Qor_Error_NotSet.
Qor_ErrorCode Qor_GetLastError() {
    Qor_Error* table = Qor_MasterObject::instance().errorTable();
    return table ? table->getLastError() : Qor_Error_NotSet;
}

std::string Qor_Object::getLastErrorDescription() {
    if (!Qor_MasterObject::masterObjectValid) return std::string();
    return Qor_MasterObject::instance().errorTable()->getLastErrorDescription();
}

void Qor_Object::Qor_LoadSystemErrorD(const std::string& file, uint32_t line, bool flag,
                                      uint32_t value) {
    if (!Qor_MasterObject::masterObjectValid) return;
    Qor_MasterObject::instance().errorTable()->loadSystemError(flag, value, file, line);
}

void Qor_Object::Qor_LoadSystemError(bool flag, uint32_t value) {
    Qor_LoadSystemErrorD(std::string(), 0, flag, value);
}

void Qor_SetErrorFromStatus(uint32_t status) {
    // Codes 0 to 197 are stored unchanged. Anything higher is logged and becomes
    // Qor_Error_UnknownError: 197 passes through, 198 does not.
    if (status <= 197) {
        Qor_Object::setErrorD(static_cast<Qor_ErrorCode>(status), std::string());
        return;
    }
    std::ostream& warn = Qor_Object::Qor_StaticWarningStream("Qor_SetErrorFromStatus");
    if (status == 0xFFFFFFFFu)
        warn << "Trying to set error Qor_Error_NotSet, set Qor_Error_UnknownError instead"
             << std::endl;
    else
        warn << "Trying to set error " << status
             << " that is unknown. Set Qor_Error_UnknownError instead" << std::endl;
    Qor_Object::setErrorD(Qor_Error_UnknownError, std::string());
}
