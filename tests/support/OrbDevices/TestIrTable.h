#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "OrbDevices/Qor_PendleSettings.h"
#include "support/Qor_ToolRunner.h"

// A default infrared table of the test's own, provisioned for the library while it lives
// (the setting the library reads names a file of exactly the table's size).
class TestIrTable {
public:
    explicit TestIrTable(uint32_t seed = 1353)
        : bytes(Qor_ToolRunner::randomBytes(Qor_PendleSettings::DefaultIrTabSize, seed)) {
        Qor_ToolRunner::writeFile(path(), bytes);
        ::setenv(Qor_PendleSettings::DefaultIrTableSetting, path().c_str(), 1);
    }
    ~TestIrTable() { ::unsetenv(Qor_PendleSettings::DefaultIrTableSetting); }
    TestIrTable(const TestIrTable&) = delete;
    TestIrTable& operator=(const TestIrTable&) = delete;
    std::string path() const { return _dir.file("ir.bin"); }
    std::vector<unsigned char> table() const { return {bytes.begin(), bytes.end()}; }

    Qor_ToolRunner::Bytes bytes;

private:
    Qor_ToolRunner::TempDir _dir;
};
