#pragma once

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "Runtime/Qor_ErrorCode.h"

class Qor_OwnerObjects;

// Root of the library's classes: a class name for log lines, per-object stream
// switches, owned objects deleted with it, and the static last-error interface.
class Qor_Object {
public:
    Qor_Object();
    explicit Qor_Object(const std::string& className);
    Qor_Object(const Qor_Object& other);
    Qor_Object& operator=(const Qor_Object& other);
    virtual ~Qor_Object();

    virtual std::string getClassName() const;
    virtual void pAboutToBeDestroyed();
    bool isAboutToBeDestroyed() const {
        return _aboutToBeDestroyed.load(std::memory_order_acquire);
    }
    bool isCreatedAfterMasterObject() const { return _createdAfterMasterObject; }

    // Ownership: owned objects are deleted with this object, in address order.
    void takeOwnerShip(Qor_Object* object);
    void releaseOwnerShip(Qor_Object* object);
    void deleteOwnedObject(Qor_Object* object);
    void deleteOwnedObjects();

    // Streams: the process stream when this object's switch is on, else the null stream.
    std::ostream& getClassErrorStream() const;
    std::ostream& getClassInfoStream() const;
    std::ostream& getClassWarningStream() const;
    static std::ostream& Qor_StaticErrorStream(const std::string& tag);
    static std::ostream& Qor_StaticWarningStream(const std::string& tag);
    static std::ostream& Qor_StaticInfoStream(const std::string& tag);
    static void setClassErrorStream(std::ostream* stream);
    static void setClassWarningStream(std::ostream* stream);
    static void setClassInfoStream(std::ostream* stream);

    // Last error of the calling thread. File, line and flag are accepted for the
    // call sites' benefit; only the code and message are recorded.
    static void setErrorD(Qor_ErrorCode code, const std::string& message, bool flag = false,
                          const std::string& file = std::string(), uint32_t line = 0);
    static Qor_ErrorCode getLastError();
    static std::string getLastErrorDescription();
    static void Qor_LoadSystemErrorD(const std::string& file, uint32_t line, bool flag,
                                     uint32_t value = 0xFFFFFFFFu);
    static void Qor_LoadSystemError(bool flag, uint32_t value = 0xFFFFFFFFu);

    template <typename T>
    static void SafeDeleteAndNull(T*& pointer) {
        if (pointer) {
            delete pointer;
            pointer = nullptr;
        }
    }
    template <typename T>
    static void SafeDeleteAndNullArray(T*& pointer) {
        if (pointer) {
            delete[] pointer;
            pointer = nullptr;
        }
    }

protected:
    bool _errorSwitch = true;
    bool _infoSwitch = false;
    bool _warningSwitch = false;

private:
    std::string _className;
    Qor_OwnerObjects* _ownedObjects = nullptr;
    // Set by the thread that tears the object down, read by its workers and callers.
    std::atomic<bool> _aboutToBeDestroyed{false};
    bool _createdAfterMasterObject = false;
};

// The calling thread's last code, without the master-object validity test.
Qor_ErrorCode Qor_GetLastError();
// Raises the error whose code a device or platform call returned as a number.
void Qor_SetErrorFromStatus(uint32_t status);

template <typename T>
void SafeDeleteAndNull(T*& pointer) {
    Qor_Object::SafeDeleteAndNull(pointer);
}
template <typename T>
void SafeDeleteAndNullArray(T*& pointer) {
    Qor_Object::SafeDeleteAndNullArray(pointer);
}

// Deletes the object behind a pointer; used with for_each over containers of owned pointers.
struct DeleteFoncteur {
    template <typename T>
    void operator()(T* pointer) const {
        delete pointer;
    }
    template <typename K, typename T>
    void operator()(std::pair<K, T*>& entry) const {
        delete entry.second;
        entry.second = nullptr;
    }
};

#define QOR_SET_ERROR(code, message) \
    Qor_Object::setErrorD((code), (message), false, __FILE__, __LINE__)
#define QOR_LOAD_SYSTEM_ERROR(value) \
    Qor_Object::Qor_LoadSystemErrorD(__FILE__, __LINE__, false, (value))
