#pragma once

#include <atomic>
#include <iosfwd>

class Qor_Error;

// The process-wide holder of the error table and the three log streams. It is
// built on first use (at the latest during the library's static initialisation)
// so that nothing can observe it half-made.
class Qor_MasterObject {
public:
    static Qor_MasterObject& instance();

    Qor_Error* errorTable() const { return _errorTable; }
    std::ostream* errorStream() const { return _errorStream.load(); }
    std::ostream* warningStream() const { return _warningStream.load(); }
    std::ostream* infoStream() const { return _infoStream.load(); }
    void setErrorStream(std::ostream* s) { _errorStream.store(s); }
    void setWarningStream(std::ostream* s) { _warningStream.store(s); }
    void setInfoStream(std::ostream* s) { _infoStream.store(s); }

    static std::atomic<bool> afterMasterObject;
    static std::atomic<bool> masterObjectValid;

private:
    Qor_MasterObject();
    ~Qor_MasterObject();

    Qor_Error* _errorTable = nullptr;
    std::atomic<std::ostream*> _errorStream{nullptr};
    std::atomic<std::ostream*> _warningStream{nullptr};
    std::atomic<std::ostream*> _infoStream{nullptr};
};
