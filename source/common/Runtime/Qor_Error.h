#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Runtime/Qor_ErrorCode.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_ReadWriteLock.h"

// The per-thread last-error table. An entry lives while its thread lives, so a
// new thread that gets a recycled id starts with no error.
class Qor_Error : public Qor_ReadWriteLock, public virtual Qor_Object {
public:
    struct ErrorWithMsg {
        Qor_ErrorCode code = Qor_Error_NoError;
        std::string message;
    };

    explicit Qor_Error(const std::string& className);
    ~Qor_Error() override;

    virtual std::string getSystemMessage(int value) = 0;
    virtual void loadSystemError(bool flag, uint32_t value, const std::string& file,
                                 uint32_t line) = 0;

    void setError(Qor_ErrorCode code, const std::string& message, bool flag,
                  const std::string& text);
    Qor_ErrorCode getLastError() const;
    Qor_ErrorCode getLastError(uint64_t threadId) const;
    std::string getLastErrorDescription() const;
    std::string getLastErrorDescription(uint64_t threadId) const;
    // The calling thread's entry, to put back after work that must not change it.
    ErrorWithMsg getLastEntry() const;
    void restoreEntry(const ErrorWithMsg& entry);
    // Drops the calling thread's entry; run when a thread ends.
    void forgetThread(uint64_t threadId);
    size_t entryCount() const;

    static std::string getErrorDescription(Qor_ErrorCode code);
    static bool performStaticTest();

private:
    ErrorWithMsg lookup(uint64_t threadId) const;
    std::map<uint64_t, ErrorWithMsg> _table;
};
