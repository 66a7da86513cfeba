#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "StandAlone/Qor_Writer.h"

// A writer that keeps the files in memory (name to bytes) and records every progress report.
class Qor_MemoryWriter : public Qor_Writer {
public:
    struct Progress {
        uint32_t index;
        uint32_t count;
        Qor_WString text;
    };

    Qor_MemoryWriter();
    ~Qor_MemoryWriter() override;

    using Qor_Writer::writeFile;
    bool writeFile(const std::string& path, std::istream& stream, uint64_t size) override;
    void emitWritingProgress(uint32_t index, uint32_t count, const Qor_WString& text) override;

    const std::map<std::string, std::vector<unsigned char>>& getFiles() const { return _files; }
    // The bytes of a file; empty when there is none.
    const std::vector<unsigned char>& getFile(const std::string& path) const;
    bool hasFile(const std::string& path) const { return _files.count(path) != 0; }
    // File names in the order they were written.
    const std::vector<std::string>& getWriteOrder() const { return _order; }
    const std::vector<Progress>& getProgress() const { return _progress; }
    // Makes the n-th next write fail (0 the next one); a negative value never fails.
    void failWriteAt(int n) { _failAt = n; }
    void clear();

private:
    std::map<std::string, std::vector<unsigned char>> _files;
    std::vector<std::string> _order;
    std::vector<Progress> _progress;
    int _failAt = -1;
};
