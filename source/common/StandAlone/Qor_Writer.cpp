/*
 * Turns byte vectors into streams for the derived writers and builds the progress texts. A big
 * step stores its text, index and count, and later file reports reuse them, so a big step should
 * be reported before the files inside it. Every report ends in the virtual emitWritingProgress.
 */
#include "StandAlone/Qor_Writer.h"

#include <istream>

#include "Runtime/Qor_StreamBuffer.h"

Qor_Writer::Qor_Writer() = default;
Qor_Writer::~Qor_Writer() = default;

bool Qor_Writer::writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    // Buffer and stream are locals, so the stream form must finish reading before it returns.
    Qor_StreamBuffer buffer(bytes);
    std::istream stream(&buffer);
    return writeFile(path, stream, bytes.size());
}

void Qor_Writer::emitWritingProgress(uint32_t, uint32_t, const Qor_WString&) {}

void Qor_Writer::emitBigStepWritingProgress(uint32_t index, uint32_t count,
                                            const Qor_WString& text) {
    // Stored before reporting, so a listener that asks for the big step during the report sees the
    // new one.
    _bigStepText = text;
    _bigStepIndex = index;
    _bigStepCount = count;
    emitWritingProgress(index, count, text);
}

void Qor_Writer::emitFileWritingProgress(const Qor_WString& fileText) {
    emitWritingProgress(_bigStepIndex, _bigStepCount,
                        Qor_WString(_bigStepText + L" (" + fileText + L")"));
}

void Qor_Writer::emitFileWritingProgress(uint32_t, uint32_t, const Qor_WString& fileText) {
    emitFileWritingProgress(fileText);
}

void Qor_Writer::emitOpenFile() {
    emitFileWritingProgress(Qor_WString(L"Opening File for writing"));
}

void Qor_Writer::emitCloseFile() { emitFileWritingProgress(Qor_WString(L"Closing File ")); }

void Qor_Writer::emitWrittenByte(uint64_t written, uint64_t total) {
    if (total != 0) {
        const float percent = float(written) * 100.0f / float(total);
        // Under a big step "Scene", 1 of 3 bytes is reported as "Scene (  33 %)".
        emitFileWritingProgress(Qor_WString::format(L"%4.0f %%", double(percent)));
    } else if (written != 0) {
        emitFileWritingProgress(
            Qor_WString::format(L"%llu bytes written", (unsigned long long)written));
    } else {
        // The big-step text is still reported, followed by empty parentheses.
        emitFileWritingProgress(Qor_WString());
    }
}
