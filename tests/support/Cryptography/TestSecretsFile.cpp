#include "support/Cryptography/TestSecretsFile.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

TestSecretsFile::TestSecretsFile() : _path(_dir.file("secrets.conf")) {
    if (const char* previous = std::getenv("QOR_SECRETS_FILE")) {
        _hadPrevious = true;
        _previous = previous;
    }
    setenv("QOR_SECRETS_FILE", _path.c_str(), 1);
}

TestSecretsFile::~TestSecretsFile() {
    if (_hadPrevious)
        setenv("QOR_SECRETS_FILE", _previous.c_str(), 1);
    else
        unsetenv("QOR_SECRETS_FILE");
}

void TestSecretsFile::set(const std::string& name, const std::vector<unsigned char>& value) {
    _values[name] = value;
}

void TestSecretsFile::write(unsigned mode, const std::string& extra) {
    {
        std::ofstream out(_path, std::ios::trunc);
        out << "# generated for a test\n";
        for (const auto& [name, value] : _values)
            out << name << " = " << Qor_ToolRunner::toHex(value.data(), value.size()) << "\n";
        out << extra;
    }
    chmod(_path.c_str(), mode);
}
