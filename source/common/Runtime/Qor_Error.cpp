/*
 * Keeps the last error of each thread in one table keyed by thread id, guarded by the read-write
 * lock that the object itself is. Setting an error overwrites the thread's entry and arms a
 * thread-local eraser, which removes the entry when the thread ends. Queries copy the entry under
 * the lock and build any text from the copy.
 */
#include "Runtime/Qor_Error.h"

#include <iomanip>
#include <ostream>

#include "Runtime/Qor_ErrorTexts.h"
#include "Runtime/Qor_MasterObject.h"
#include "Runtime/Qor_RWLLocker.h"
#include "Runtime/Qor_StaticTest.h"
#include "Runtime/Qor_Thread.h"

namespace {

// Erases the thread's entry when the thread ends: the platform hands a finished
// thread's id to the next thread at once, which must not inherit the old error.
struct ThreadEntryEraser {
    uint64_t threadId = 0;
    bool armed = false;
    ~ThreadEntryEraser() {
        // A thread can outlive the master object; its table must then not be touched.
        if (armed && Qor_MasterObject::masterObjectValid) {
            if (Qor_Error* table = Qor_MasterObject::instance().errorTable())
                table->forgetThread(threadId);
        }
    }
};
thread_local ThreadEntryEraser tEraser;

}  // namespace

Qor_Error::Qor_Error(const std::string& className) : Qor_Object(className) {}

Qor_Error::~Qor_Error() {
    // Threads that ended unjoined erased their entries under the lock: taking it once puts
    // their last writes before the table goes.
    Qor_RWLLocker locker(this, Qor_ReadWriteLock::Write);
    _table.clear();
}

void Qor_Error::setError(Qor_ErrorCode code, const std::string& message, bool, const std::string&) {
    // Codes past the last known one are stored as the unknown error, which has a text to show.
    if (code > Qor_ErrorCodeCount - 1) code = Qor_Error_UnknownError;
    const uint64_t id = Qor_Thread::callingThreadID();
    // Armed at the first error only, so threads that never set one have nothing to erase.
    if (!tEraser.armed) {
        tEraser.threadId = id;
        tEraser.armed = true;
    }
    Qor_RWLLocker locker(this, Qor_ReadWriteLock::Write);
    ErrorWithMsg& entry = _table[id];
    entry.code = code;
    entry.message = message;
}

Qor_Error::ErrorWithMsg Qor_Error::lookup(uint64_t threadId) const {
    Qor_RWLLocker locker(static_cast<const Qor_ReadWriteLock*>(this));
    auto it = _table.find(threadId);
    // A thread without an entry yields a default-constructed one.
    return it == _table.end() ? ErrorWithMsg{} : it->second;
}

Qor_Error::ErrorWithMsg Qor_Error::getLastEntry() const {
    return lookup(Qor_Thread::callingThreadID());
}

// Writes to the calling thread's entry, whichever thread the saved one came from.
void Qor_Error::restoreEntry(const ErrorWithMsg& entry) {
    setError(entry.code, entry.message, false, std::string());
}

Qor_ErrorCode Qor_Error::getLastError() const {
    return getLastError(Qor_Thread::callingThreadID());
}

Qor_ErrorCode Qor_Error::getLastError(uint64_t threadId) const { return lookup(threadId).code; }

std::string Qor_Error::getLastErrorDescription() const {
    return getLastErrorDescription(Qor_Thread::callingThreadID());
}

std::string Qor_Error::getLastErrorDescription(uint64_t threadId) const {
    // A single lookup keeps code and message from the same error even if another one is set
    // meanwhile.
    ErrorWithMsg entry = lookup(threadId);
    std::string text = getErrorDescription(entry.code);
    if (!entry.message.empty()) {
        text += '\n';
        text += entry.message;
    }
    return text;
}

void Qor_Error::forgetThread(uint64_t threadId) {
    Qor_RWLLocker locker(this, Qor_ReadWriteLock::Write);
    _table.erase(threadId);
}

size_t Qor_Error::entryCount() const {
    Qor_RWLLocker locker(static_cast<const Qor_ReadWriteLock*>(this));
    return _table.size();
}

std::string Qor_Error::getErrorDescription(Qor_ErrorCode code) {
    if (code < 0 || code >= Qor_ErrorCodeCount) return std::string();
    return Qor_ErrorTexts::kTexts[code];
}

// The element just past the last code must be empty. A text added without its code would move into
// that place and fail the check.
bool Qor_Error::performStaticTest() {
    return Qor_StaticTest::check(std::string(Qor_ErrorTexts::kTexts[Qor_ErrorCodeCount]).empty(),
                                 "_description[Qor_ErrorCodeCount].empty()");
}
