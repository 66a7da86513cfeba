#include "OrbDevices/Qor_PendleSettings.h"

#include <gtest/gtest.h>

#include <istream>
#include <iterator>
#include <map>

#include "ObjectModel/Qor_NamedVariant.h"
#include "support/OrbDevices/TestIrTable.h"
#include "support/OrbDevices/TestOrbDevice.h"
#include "support/TestDevice.h"

namespace {

// Files kept in memory, every read and write counted.
class MemoryFiles : public TestFileManager {
public:
    bool writeFile(const std::string& name, std::istream& stream, uint64_t) override {
        ++writes;
        files[name].assign(std::istreambuf_iterator<char>(stream), {});
        return !refuseWrites;
    }
    using Qor_FileManagerInterface::writeFile;
    bool readFile(const std::string& name, std::vector<unsigned char>& content, bool) override {
        ++reads;
        auto it = files.find(name);
        if (it == files.end()) return false;
        content = it->second;
        return true;
    }
    std::map<std::string, std::vector<unsigned char>> files;
    int reads = 0, writes = 0;
    bool refuseWrites = false;
};

class FilesDevice : public TestOrbDevice {
public:
    FilesDevice() : Qor_OrbInternetInterface(this) {}
    bool isInterfaceSupported(Qor_InterfaceType type) const override {
        if (type == Qor_InterfaceType_FileManager) return withFiles;
        return TestOrbDevice::isInterfaceSupported(type);
    }
    Qor_Interface* getInterface(Qor_InterfaceType type) override {
        if (type == Qor_InterfaceType_FileManager) return withFiles ? &files : nullptr;
        return TestOrbDevice::getInterface(type);
    }
    using TestOrbDevice::getInterface;
    MemoryFiles files;
    bool withFiles = true;
};

TEST(PendleSettings, NamedChoicesInValueOrder) {
    const auto pages = Qor_PendleSettings::pagesPriorityValues();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].to_Qor_StringVariant().getName(), Qor_WString(L"Alphabetic (A > B)"));
    const auto ir = Qor_PendleSettings::IrTriggeringValues();
    ASSERT_EQ(ir.size(), 3u);
    EXPECT_EQ(ir[2].to_Qor_StringVariant().getName(),
              Qor_WString(L"Enabled (custom configuration)"));
    EXPECT_EQ(ir[2].to_Qor_StringVariant().toInt(), 2);
    EXPECT_TRUE(
        Qor_PendleSettings::pagesPriorityWithName(2).to_Qor_StringVariant().getName().empty());
    EXPECT_TRUE(
        Qor_PendleSettings::irTriggeringWithName(-1).to_Qor_StringVariant().getName().empty());
}

TEST(PendleSettings, TheDeviceFileDecidesUnlessAChoiceIsPending) {
    TestIrTable ir;
    const auto defaultTable = [&ir] { return ir.table(); };
    FilesDevice device;
    Qor_PendleSettings settings(&device);
    struct Case {
        const char* what;
        std::vector<unsigned char> content;
        bool isDefault;
    };
    auto longer = defaultTable();
    longer.push_back(0);
    auto changed = defaultTable();
    changed[700] ^= 1;
    const Case cases[] = {{"the default table", defaultTable(), true},
                          {"one byte longer", longer, false},
                          {"one byte different", changed, false}};
    for (const Case& c : cases) {
        device.files.files["ir.ini"] = c.content;
        EXPECT_EQ(settings.isDeviceDefaultIr(), c.isDefault) << c.what;
    }
    device.files.files.erase("ir.ini");
    EXPECT_FALSE(settings.isDefaultIr());
    ASSERT_TRUE(settings.setDefaultIr(true));
    const int reads = device.files.reads;
    EXPECT_TRUE(settings.isDefaultIr());
    EXPECT_EQ(device.files.reads, reads);  // the pending choice, no device access

    bool written = false;
    ASSERT_TRUE(settings.writeIR(written));
    EXPECT_TRUE(written);
    EXPECT_EQ(device.files.files["ir.ini"], defaultTable());
    EXPECT_TRUE(settings.isDefaultIr());
    EXPECT_GT(device.files.reads, reads);  // from the device again
}

// Nothing of the maker's table is carried: until one is provisioned the default choice is
// refused with a clear error and nothing is written, whatever the device holds.
TEST(PendleSettings, DefaultTableOnlyOnceProvisioned) {
    FilesDevice device;
    Qor_PendleSettings settings(&device);
    device.files.files["ir.ini"] =
        std::vector<unsigned char>(Qor_PendleSettings::DefaultIrTabSize, 0);
    EXPECT_FALSE(settings.isDeviceDefaultIr());
    EXPECT_FALSE(settings.setDefaultIr(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("QOR_DEFAULT_IR_FILE"), std::string::npos);
    EXPECT_FALSE(settings.isDefaultIr());
    bool written = false;
    EXPECT_TRUE(settings.writeIR(written));  // nothing pending
    EXPECT_EQ(device.files.writes, 0);
    {
        // A file of another size is no table.
        TestIrTable ir;
        Qor_ToolRunner::writeFile(ir.path(), Qor_ToolRunner::Bytes(100, 1));
        EXPECT_FALSE(settings.setDefaultIr(true));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
        Qor_ToolRunner::writeFile(ir.path(), ir.bytes);
        ASSERT_TRUE(settings.setDefaultIr(true));
    }
    // Chosen while provisioned, gone before the store: refused, still pending, nothing sent.
    EXPECT_FALSE(settings.writeIR(written));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_FALSE(written);
    EXPECT_EQ(device.files.writes, 0);
    EXPECT_TRUE(settings.isDefaultIr());
}

TEST(PendleSettings, CustomChoiceKeepsTheFileAndNoFileManagerKeepsTheChoice) {
    TestIrTable ir;
    FilesDevice device;
    Qor_PendleSettings settings(&device);
    bool written = false;
    EXPECT_TRUE(settings.writeIR(written));  // nothing pending
    ASSERT_TRUE(settings.setDefaultIr(false));
    ASSERT_TRUE(settings.writeIR(written));
    EXPECT_FALSE(written);
    EXPECT_EQ(device.files.writes, 0);

    device.withFiles = false;
    ASSERT_TRUE(settings.setDefaultIr(true));
    EXPECT_FALSE(settings.writeIR(written));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    EXPECT_TRUE(settings.isDefaultIr());  // still pending
    device.withFiles = true;
    device.files.refuseWrites = true;
    EXPECT_FALSE(settings.writeIR(written));
    EXPECT_TRUE(written);
}

}  // namespace
