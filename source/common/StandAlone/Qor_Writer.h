#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "Runtime/Qor_WString.h"

// Base of the writers that put stand-alone show files into a device. It wraps
// byte vectors into streams and builds two-level progress texts: a big step
// (one stage of the whole write) and, within it, the current file's progress.
// Derived classes that override the stream writeFile should bring the vector
// form back into scope with `using Qor_Writer::writeFile;`.
class Qor_Writer {
public:
    Qor_Writer();
    virtual ~Qor_Writer();

    // Stores `size` bytes of the stream under the path; a size of 0 reads to the end.
    virtual bool writeFile(const std::string& path, std::istream& stream, uint64_t size) = 0;
    // Calls the stream form over the bytes with their count.
    virtual bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes);
    // Receives every progress report; does nothing here.
    virtual void emitWritingProgress(uint32_t index, uint32_t count, const Qor_WString& text);

    // Makes (index, count, text) the current big step and reports it.
    void emitBigStepWritingProgress(uint32_t index, uint32_t count, const Qor_WString& text);
    // Reports "<big-step text> (<file text>)" with the big step's index and count.
    void emitFileWritingProgress(const Qor_WString& fileText);
    // Same; a listener's own value and maximum are not used.
    void emitFileWritingProgress(uint32_t value, uint32_t maximum, const Qor_WString& fileText);
    void emitOpenFile();
    void emitCloseFile();
    // "  50 %" of a known total, "300 bytes written" without one, empty when both are 0.
    void emitWrittenByte(uint64_t written, uint64_t total);

    const Qor_WString& getBigStepText() const { return _bigStepText; }
    uint32_t getBigStepIndex() const { return _bigStepIndex; }
    uint32_t getBigStepCount() const { return _bigStepCount; }

private:
    Qor_WString _bigStepText;
    uint32_t _bigStepIndex = 0;
    uint32_t _bigStepCount = 0;
};
