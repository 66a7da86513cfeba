/*
 * Checks the files a Drune3A adds beside a show and the settings it takes over from one. The
 * fixture points the asset folder at a temporary directory with a known font, and the pictures
 * drawn with it go into a Qor_MemoryWriter. Pillow, run as a separate process, then reads them
 * back independently of the code that wrote them. The Nsa tests need no pictures: they compare a
 * show's merge mode and start scene with the setting items and count restarts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "Ressources/Qor_AssetFile.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Qor_MemoryWriter.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"
#include "StandAlone/Ssa/Qor_SsaZone.h"
#include "common/OrbDevices/Drune3/Drune3ATestLeaf.h"
#include "common/StandAlone/Ssa/SsaTestScene.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

// Pillow is the distribution's package: asked of the distribution's interpreter.
constexpr const char* DebianPython = "/usr/bin/python3";

// The system's DejaVu Sans as the asset folder's default font.
class Drune3AShowFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        ASSERT_TRUE(std::filesystem::exists(font)) << "fonts-dejavu-core is not installed";
        // The asset directory is one setting for the whole process. It is remembered here and put
        // back in TearDown(), or later tests would look into a deleted or foreign folder.
        _previous = Qor_AssetFile::getDefaultAssetDirectory();
        std::filesystem::copy_file(font, _assets.file("font.ttc"));
        Qor_WString folder;
        folder.fromUtf8String(_assets.path() + "/");
        Qor_AssetFile::setDefaultAssetDirectory(folder);
    }
    void TearDown() override { Qor_AssetFile::setDefaultAssetDirectory(_previous); }

    // Width, height and bits a pixel of a BMP as Pillow reads it.
    std::string pillowOf(const std::vector<unsigned char>& bmp) {
        // Writes the picture and a small script into a temporary directory and returns what the
        // script prints, newline included. A failing interpreter is reported with its output, and
        // the caller's comparison then fails too.
        Qor_ToolRunner::TempDir dir;
        Qor_ToolRunner::writeFile(dir.file("names.bmp"), bmp);
        // Prints width, height, Pillow's compression number, the bits a pixel from header bytes 28
        // and 29, and whether each band of 20 rows holds a pixel darker than 128. A 60-row picture
        // has three bands, so a single line left without text turns the last word into False.
        const std::string script =
            "from PIL import Image\n"
            "im=Image.open('" +
            dir.file("names.bmp") +
            "')\n"
            "im.load()\n"
            "print(im.size[0],im.size[1],im.info.get('compression'),"
            "int.from_bytes(open('" +
            dir.file("names.bmp") +
            "','rb').read()[28:30],'little'),"
            "all(any(im.convert('L').getpixel((x,y))<128 for x in range(im.size[0]) "
            "for y in range(b*20,b*20+20)) for b in range(im.size[1]//20)))\n";
        Qor_ToolRunner::writeFile(dir.file("check.py"),
                                  Qor_ToolRunner::Bytes(script.begin(), script.end()));
        bool ok = false;
        const std::string out =
            runTool(std::string(DebianPython) + " " + dir.file("check.py"), &ok);
        EXPECT_TRUE(ok) << out;
        return out;
    }

    // Belongs to the fixture so that the font's folder lasts for the whole test body.
    Qor_ToolRunner::TempDir _assets;
    Qor_WString _previous;
};

}  // namespace

// Scene names in key order, zones in index order skipping a hole; 106 pixels wide, 20 a line.
TEST_F(Drune3AShowFiles, NamePicturesOfScenesAndZones) {
    // Probed first, so that a machine without Pillow skips the test instead of failing it.
    bool pillow = false;
    runTool(std::string(DebianPython) + " -c 'import PIL' >/dev/null 2>&1", &pillow);
    if (!pillow) GTEST_SKIP() << "python3-pil is missing";
    Qor_SsaShow show(25, 4, 1);
    // The keys are added out of order on purpose of the key-order rule; three scenes at 20 rows
    // each give the height of 60 expected below.
    for (uint64_t key : {5u, 2u, 9u}) {
        auto* scene = new SsaTestScene(&show);
        scene->setName(Qor_WString(L"Scene " + std::to_wstring(key)));
        show.setScene(key, scene);
    }
    auto* zone0 = new Qor_SsaZone(&show, true);
    auto* zone2 = new Qor_SsaZone(&show, true);
    zone0->setName(Qor_WString(L"Hall"));
    zone2->setName(Qor_WString(L"Bar"));
    show.addZone(zone0);
    // Occupies index 1 without a zone. The hole gets no line of its own, so the zone picture is 40
    // rows high and not 60.
    show.addZone(nullptr);
    show.addZone(zone2);

    Drune3ATestLeaf device;
    Qor_MemoryWriter writer;
    // Starts above zero to show that the caller's counter is advanced and not reset: 3 plus the
    // two announced files makes 5.
    unsigned step = 3;
    EXPECT_EQ(2u, device.getShowDeviceSpecificFilesProgress(&show));
    ASSERT_TRUE(device.writeShowDeviceSpecificFiles(&show, writer, step, 20));
    EXPECT_EQ(5u, step);
    ASSERT_TRUE(writer.hasFile("SceneName_105x20.bmp"));
    ASSERT_TRUE(writer.hasFile("ZoneName_105x20.bmp"));
    // The file name says 105 but the picture is 106 wide. At 16 bits a pixel that makes rows of
    // 212 bytes, a multiple of four as BMP rows must be, while 105 pixels would need padding.
    // Compression 3 is the bit-field format.
    EXPECT_EQ("106 60 3 16 True\n", pillowOf(writer.getFile("SceneName_105x20.bmp")));
    EXPECT_EQ("106 40 3 16 True\n", pillowOf(writer.getFile("ZoneName_105x20.bmp")));
    ASSERT_EQ(2u, writer.getProgress().size());
    EXPECT_EQ(L"Writing Scene Name", static_cast<std::wstring>(writer.getProgress()[0].text));
    show.deleteAndCleanContents();
}

TEST_F(Drune3AShowFiles, MissingFontWritesNothing) {
    // Replaces the folder chosen by SetUp(); TearDown() still restores the one from before the
    // test.
    Qor_AssetFile::setDefaultAssetDirectory(Qor_WString(L"/nonexistent-drune3a-assets/"));
    Qor_SsaShow show(25, 4, 1);
    Drune3ATestLeaf device;
    Qor_MemoryWriter writer;
    unsigned step = 0;
    EXPECT_FALSE(device.writeShowDeviceSpecificFiles(&show, writer, step, 2));
    EXPECT_EQ(Qor_Error_Qor_MissingFont, Qor_Object::getLastError());
    // The font has to be found before the first file is opened, so that a failure leaves no
    // partial output, even for a show without scenes or zones.
    EXPECT_TRUE(writer.getFiles().empty());
}

// Language pictures from firmware 1.02 on; a picture the build does not carry is skipped.
TEST_F(Drune3AShowFiles, LanguageFilesByFirmware) {
    struct Case {
        uint16_t firmware;
        unsigned progress;
        unsigned steps;
        int fileVersion;
    };
    // The file version changes at 0x0101 and the pictures start at 0x0102, so the three rows cover
    // both steps. The announced progress is one more than the steps taken: 14 against 13, or 1
    // against 0.
    for (const Case& c : {Case{0x0100, 1, 0, 3}, Case{0x0101, 1, 0, 4}, Case{0x0102, 14, 13, 4}}) {
        SCOPED_TRACE(c.firmware);
        Drune3ATestLeaf device(c.firmware);
        EXPECT_EQ(c.progress, device.getDeviceSpecificFileProgress());
        EXPECT_EQ(c.fileVersion, device.getSupportedFileVersion());
        Qor_MemoryWriter writer;
        unsigned step = 0;
        EXPECT_TRUE(device.writeDeviceSpecificFiles(writer, step, c.progress));
        EXPECT_EQ(c.steps, step);
        // Without any step there may be no progress entry, so the first one is read only when
        // pictures were written.
        if (c.steps) {
            EXPECT_EQ(L"Writing International File: ColorChinese.bmp",
                      static_cast<std::wstring>(writer.getProgress()[0].text));
        }
    }
}

TEST_F(Drune3AShowFiles, NsaShowSettingsAreTakenOverOnce) {
    Drune3ATestLeaf device;
    Qor_SettingItem* mode = device.getSettingItemByUID(93);
    ASSERT_NE(nullptr, mode);
    Qor_NsaShow show(4);
    auto* zone = new Qor_NsaZone(&show, true);
    show.addZone(zone);
    zone->setStartScene(Qor_StandAloneTypeAndConstants::SceneIndex(7));
    show.setZonesMergeMode(Qor_StandAloneTypeAndConstants::ZonesMerge_ZoneOrder)
        .setSimulateMissingTimeTrigger(true);

    ASSERT_TRUE(device.writeSettingsForNsaShow(show));
    EXPECT_EQ(L"Alphabetic",
              device.getSettingItemByUID(46)->getValue().to_Qor_StringVariant().getName());
    EXPECT_EQ(L"Scene StartupEnable", mode->getValue().to_Qor_StringVariant().getName());
    // The show's scene 7 must survive the mode change: choosing "Scene StartupEnable" by itself
    // can set the scene to 1, so the scene has to be in place after the mode.
    EXPECT_EQ(7, device.getSettingItemByUID(63)->getValue().toInt());
    EXPECT_TRUE(device.getSettingItemByUID(48)->getValue().toBool());
    EXPECT_EQ(1, device.restarts);
    // The same show again finds each setting already at its value, so there is no second restart.
    ASSERT_TRUE(device.writeSettingsForNsaShow(show));
    EXPECT_EQ(1, device.restarts);
    show.deleteAndCleanContents();
}

// A refused show changes no setting: an unsupported merge mode, the current scene as start
// scene, a start scene past the device's numbers.
TEST_F(Drune3AShowFiles, RefusedNsaShowChangesNothing) {
    struct Case {
        Qor_StandAloneTypeAndConstants::ZonesMergeMode merge;
        uint16_t start;
    };
    // Each row has a single reason for refusal: the first two pair a valid start scene with an
    // unsupported merge mode, the last two pair a supported merge mode with a bad start scene.
    for (const Case& c : {Case{Qor_StandAloneTypeAndConstants::ZonesMerge_Htp, 7},
                          Case{Qor_StandAloneTypeAndConstants::ZonesMerge_Na, 7},
                          Case{Qor_StandAloneTypeAndConstants::ZonesMerge_ZoneOrder, 0xFFFD},
                          Case{Qor_StandAloneTypeAndConstants::ZonesMerge_ZoneOrder, 501}}) {
        SCOPED_TRACE(c.start);
        Drune3ATestLeaf device;
        Qor_SettingItem* mode = device.getSettingItemByUID(93);
        ASSERT_NE(nullptr, mode);
        // Copied after the first item lookup, so the comparison at the end starts from settings
        // already in place.
        const std::vector<uint8_t> before = device.confIni();
        Qor_NsaShow show(4);
        auto* zone = new Qor_NsaZone(&show, true);
        show.addZone(zone);
        zone->setStartScene(Qor_StandAloneTypeAndConstants::SceneIndex(c.start));
        show.setZonesMergeMode(c.merge).setSimulateMissingTimeTrigger(true);
        EXPECT_FALSE(device.checkSettingsForNsaShow(show));
        EXPECT_FALSE(device.writeSettingsForNsaShow(show));
        EXPECT_EQ(Qor_Error_Qor_InvalidShow, Qor_Object::getLastError());
        // A write that applied some settings before noticing the bad one would show up here, so
        // the whole show has to be checked first.
        EXPECT_EQ(before, device.confIni());
        EXPECT_FALSE(device.isConfIniDirty());
        EXPECT_EQ(0, device.restarts);
        show.deleteAndCleanContents();
    }
}
