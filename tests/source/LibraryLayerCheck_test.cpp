#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Qor_ToolRunner.h"

// The build's check of the hardware library's component order, run as the build runs it.
namespace {

namespace fs = std::filesystem;

std::string runCheck(const fs::path& root, bool& passed) {
    return runTool(std::string(QOR_CMAKE_COMMAND) + " -DROOT=" + root.string() +
                       " -DLAYERS=" + QORVANE_LAYERS + " -DWHOSE=library -P " + QOR_SOURCE_DIR +
                       "/cmake/CheckLayers.cmake 2>&1",
                   &passed);
}

TEST(LibraryLayerCheck, JudgesEachIncludeByTheComponentsOfBothFiles) {
    struct Case {
        const char* file;
        const char* include;
        const char* complaint;  // empty: allowed
    };
    const std::vector<Case> cases = {
        // Upper components fill the object model's hooks: they include it, never the reverse.
        {"Dmx/Qor_DmxIoInterface.cpp", "ObjectModel/Qor_Device.h", ""},
        {"InterCom/Qor_InterCom.cpp", "ObjectModel/Qor_Qorstack.h", ""},
        {"ObjectModel/Qor_Qorstack.cpp", "InterCom/Qor_InterCom.h",
         "ObjectModel/Qor_Qorstack.cpp: #include \"InterCom/Qor_InterCom.h\": ObjectModel is "
         "below InterCom; it includes only its own folder and Runtime, Library, Cryptography, "
         "Ressources, Network"},
        {"ObjectModel/Qor_Device.cpp", "Dmx/Qor_DmxIoInterface.h",
         "ObjectModel/Qor_Device.cpp: #include \"Dmx/Qor_DmxIoInterface.h\": ObjectModel is "
         "below Dmx"},
        // A file deep in a component is judged by its component.
        {"OrbDevices/OrbNet/Bus/Qor_A.cpp", "ArtNet/Qor_B.h",
         "OrbDevices/OrbNet/Bus/Qor_A.cpp: #include \"ArtNet/Qor_B.h\": OrbDevices is below "
         "ArtNet"},
        {"Production/Producers/Qor_A.cpp", "OrbDevices/OrbUsb/Device/Qor_B.h", ""},
        {"Runtime/Qor_A.h", "Library/Qor_B.h",
         "Runtime/Qor_A.h: #include \"Library/Qor_B.h\": Runtime is below Library; it includes "
         "only its own folder and nothing of the library"},
        {"Attic/Qor_A.h", "Runtime/Qor_B.h", "Attic/Qor_A.h: its folder Attic is not a layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " -> " + c.include);
        Qor_ToolRunner::TempDir root;
        const fs::path file = fs::path(root.path()) / c.file;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "#pragma once\n#include <string>\n#include \"" << c.include
                            << "\"\n";
        bool passed = false;
        const std::string output = runCheck(root.path(), passed);
        if (*c.complaint) {
            EXPECT_FALSE(passed);
            EXPECT_NE(output.find(c.complaint), std::string::npos) << output;
        } else {
            EXPECT_TRUE(passed) << output;
        }
    }
}

}  // namespace
