#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/Qor_ToolRunner.h"

// A private secrets file with values the test chose, pointed to by
// QOR_SECRETS_FILE for the helper's lifetime (the previous value comes back).
class TestSecretsFile {
public:
    TestSecretsFile();
    ~TestSecretsFile();
    TestSecretsFile(const TestSecretsFile&) = delete;
    TestSecretsFile& operator=(const TestSecretsFile&) = delete;

    void set(const std::string& name, const std::vector<unsigned char>& value);
    // Writes the file with the given mode and the values set so far, plus `extra` lines.
    void write(unsigned mode = 0600, const std::string& extra = std::string());
    const std::string& path() const { return _path; }

private:
    Qor_ToolRunner::TempDir _dir;
    std::string _path;
    std::map<std::string, std::vector<unsigned char>> _values;
    bool _hadPrevious = false;
    std::string _previous;
};
