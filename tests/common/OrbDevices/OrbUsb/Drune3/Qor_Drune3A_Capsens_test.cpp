#include "OrbDevices/OrbUsb/Drune3/Qor_Drune3A_Capsens.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "Firmware/Qor_FirmwareRegistry.h"
#include "support/Qor_ToolRunner.h"

// The touch-key image comes only from the firmware folder, whole: a file of another length is
// no image.
TEST(Drune3ACapsens, ImageOnlyFromAWholeProvisionedFile) {
    const std::string previous = Qor_FirmwareRegistry::firmwareDirectory();
    struct Case {
        size_t length;
        bool image;
    };
    for (const Case& c :
         {Case{8192 + 64 + 2, true}, Case{8192 + 64 + 1, false}, Case{8192 + 64 + 3, false}}) {
        SCOPED_TRACE(c.length);
        Qor_ToolRunner::TempDir folder;
        const Qor_ToolRunner::Bytes bytes = Qor_ToolRunner::randomBytes(c.length, 7);
        Qor_ToolRunner::writeFile(folder.file(Qor_Drune3A_Capsens::FileName), bytes);
        Qor_FirmwareRegistry::setFirmwareDirectory(folder.path());
        ASSERT_EQ(c.image, Qor_Drune3A_Capsens::hasCapsensImage());
        if (c.image) {
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 8192,
                                   Qor_Drune3A_Capsens::capsens_Data()));
            EXPECT_TRUE(std::equal(bytes.begin() + 8192, bytes.begin() + 8256,
                                   Qor_Drune3A_Capsens::security_Data()));
            EXPECT_TRUE(std::equal(bytes.begin() + 8256, bytes.end(),
                                   Qor_Drune3A_Capsens::checksumCapsens_Data()));
        }
    }
    // A pipe where the image is expected is no image, at once: a read would wait on it for good.
    Qor_ToolRunner::TempDir pipes;
    ASSERT_EQ(::mkfifo(pipes.file(Qor_Drune3A_Capsens::FileName).c_str(), 0600), 0);
    Qor_FirmwareRegistry::setFirmwareDirectory(pipes.path());
    EXPECT_FALSE(Qor_Drune3A_Capsens::hasCapsensImage());
    Qor_FirmwareRegistry::setFirmwareDirectory(std::string());
    EXPECT_FALSE(Qor_Drune3A_Capsens::hasCapsensImage());
    Qor_FirmwareRegistry::setFirmwareDirectory(previous);
}
