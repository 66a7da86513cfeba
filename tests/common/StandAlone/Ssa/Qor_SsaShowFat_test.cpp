/*
 * Writes SSA shows through the FAT store onto card image files and then inspects the image with
 * mtools, so the bytes are read back by code other than the code that wrote them. A show's files
 * pass through FatTeeWriter, which keeps a copy and hands them to the store; the tests compare
 * those copies with what the card holds. The store must be gone before a tool opens the image,
 * which is why it lives in an inner scope or a helper. Each test skips when the tools are missing.
 */
#include <gtest/gtest.h>

#include <istream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "Runtime/Qor_Object.h"
#include "SsaTestScene.h"
#include "StandAlone/Qor_Writer.h"
#include "StandAlone/Ssa/Qor_SsaPage.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"
#include "StandAlone/Ssa/Qor_SsaZone.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_FileDisk.h"
#include "support/Qor_ToolRunner.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Writes every show file into a folder of a FAT volume and keeps a copy of the bytes.
class FatTeeWriter : public Qor_Writer {
public:
    explicit FatTeeWriter(Qor_FileManagerInterface& store) : _store(store) {}
    using Qor_Writer::writeFile;
    // A size of 0 means read to the end of the stream; otherwise the loop stops at size bytes. The
    // size is tested before get, so no byte past the limit is taken: with size 4 and ten bytes
    // waiting, six stay in the stream.
    bool writeFile(const std::string& path, std::istream& stream, uint64_t size) override {
        Bytes bytes;
        char c;
        while ((size == 0 || bytes.size() < size) && stream.get(c)) bytes.push_back(uint8_t(c));
        // Recorded before the store is asked, so a file whose write fails is in the map too. An
        // empty map therefore proves that no write was even tried.
        files[path] = bytes;
        return _store.writeFile("Show1/" + path, bytes);
    }
    std::map<std::string, Bytes> files;

private:
    Qor_FileManagerInterface& _store;
};

// A fresh FAT card image holding an empty Show1 folder.
bool makeCardWithShowFolder(const std::string& image) {
    bool ok = false;
    if (Qor_FatImage::make(image, 16, 16, 512)) Qor_FatImage::mtools("mmd", image, "::/Show1", &ok);
    return ok;
}

// The bytes of Show1/`name` on the card, copied out through `out`.
Qor_ToolRunner::Bytes readFromCard(const std::string& image, const std::string& name,
                                   const std::string& out, bool& ok) {
    // Option -n lets mcopy overwrite without asking, which matters because a test loop reuses one
    // out.bin for file after file.
    Qor_FatImage::mtools("mcopy -n", image,
                         Qor_FatImage::quote("::/Show1/" + name) + " " + Qor_FatImage::quote(out),
                         &ok);
    // After a failed copy, out may still hold the previous file, so it is not read. A failure and
    // an empty file both give no bytes; only ok tells them apart.
    return ok ? Qor_ToolRunner::readFile(out) : Qor_ToolRunner::Bytes();
}

// Writes the show as version 4 onto the card image, the thread's error cleared first.
bool writeVersion4(Qor_SsaShow& show, const std::string& image,
                   std::map<std::string, Bytes>& files) {
    Qor_OrbFatFsFileManagerInterface store(nullptr, new Qor_FileDisk(image, 512),
                                           Qor_FileManagerInterface::FatFsNet, false);
    FatTeeWriter writer(store);
    // Cleared after the store is set up, so an error left by the set-up cannot pass for one from
    // writeShow.
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    const bool written = show.writeShow(writer, 4u);
    files = writer.files;
    return written;
}

TEST(SsaShowFat, EveryFileOfEachVersionReadsBackByteEqualFromACleanVolume) {
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
    for (unsigned version : {1u, 2u, 3u, 4u}) {
        Qor_ToolRunner::TempDir temp;
        const std::string image = temp.file("card.img");
        ASSERT_TRUE(makeCardWithShowFolder(image));
        bool ok = false;

        Qor_SsaShow show(25, 6, 1);
        auto* zone = new Qor_SsaZone(&show, true);
        zone->setName("Stage");
        show.addZone(zone);
        auto* page = new Qor_SsaPage(&show);
        page->setAffectedZone(zone);
        show.addPage(page);
        std::istringstream picture("BM-picture-bytes");
        for (uint64_t index : {1u, 2u}) {
            // The index is captured by value because the function runs in writeShow, after the
            // loop variable is gone. It makes the two scenes differ: for c 1 and t 200, scene 1
            // gives 2 + 1 = 3 and scene 2 gives 2 + 2 = 4.
            auto* scene =
                new SsaTestScene(&show, 3000, [index](unsigned long c, unsigned long long t) {
                    return uint8_t(t / 100 + c * index);
                });
            scene->setAffectedPage(page);
            show.setScene(index, scene);
        }
        show.getScene(2)->setPicture(&picture);
        const Bytes project{'p', 'r', 'o', 'j'};
        show.addCustomFile("project.plp", &project);
        show.setSyncMode(Qor_Show::SyncSlave, 3);

        std::map<std::string, Bytes> written;
        {
            auto* disk = new Qor_FileDisk(image, 512);
            Qor_OrbFatFsFileManagerInterface store(nullptr, disk,
                                                   Qor_FileManagerInterface::FatFsNet, false);
            FatTeeWriter writer(store);
            ASSERT_TRUE(show.writeShow(writer, version)) << version;
            written = writer.files;
        }
        show.getScene(2)->setPicture(nullptr);
        show.deleteAndCleanContents();

        std::string report;
        EXPECT_TRUE(Qor_FatImage::clean(image, &report)) << version << report;
        // Scene 2 has a picture in every round, but only versions 3 and 4 write it out.
        EXPECT_EQ(written.count("Scene_2.bmp"), version >= 3 ? 1u : 0u);
        for (const auto& [name, bytes] : written) {
            const Qor_ToolRunner::Bytes read = readFromCard(image, name, temp.file("out.bin"), ok);
            ASSERT_TRUE(ok) << name;
            EXPECT_EQ(read, Qor_ToolRunner::Bytes(bytes.begin(), bytes.end()))
                << version << " " << name;
        }
    }
}

TEST(SsaShowFat, CustomFilesWhoseNamesFoldToOneAreRefusedBeforeAnyWrite) {
    // A card compares names without case: the second file would replace the first.
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
    // The pairs differ by ASCII case, by the case of an accented letter (é against É in UTF-8),
    // and by a trailing dot, which FAT long names drop.
    const std::pair<std::string, std::string> pairs[] = {{"Logo.png", "LOGO.PNG"},
                                                         {"caf\xC3\xA9.png", "CAF\xC3\x89.PNG"},
                                                         {"intro.wav", "intro.wav."}};
    for (const auto& [first, second] : pairs) {
        Qor_ToolRunner::TempDir temp;
        const std::string image = temp.file("card.img");
        // Show1 is left out here, unlike in the other tests, so finding it in the listing would
        // mean that the refused show had touched the card.
        ASSERT_TRUE(Qor_FatImage::make(image, 16, 16, 512));
        Qor_SsaShow show(25, 6, 1);
        const Bytes one{1}, two{2};
        show.addCustomFile(first, &one).addCustomFile(second, &two);
        std::map<std::string, Bytes> files;
        const bool written = writeVersion4(show, image, files);
        show.deleteAndCleanContents();
        EXPECT_FALSE(written) << first;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument) << first;
        const std::string said = Qor_Object::getLastErrorDescription();
        EXPECT_NE(said.find(first), std::string::npos) << said;
        EXPECT_NE(said.find(second), std::string::npos) << said;
        EXPECT_TRUE(files.empty()) << first;
        bool ok = false;
        const std::string listing =
            Qor_FatImage::mtools("LC_ALL=C.UTF-8 mdir -/ -b", image, "::/", &ok);
        EXPECT_TRUE(listing.find("Show1") == std::string::npos) << listing;
    }
}

TEST(SsaShowFat, CustomFilesNamedAsTheShowsOwnFilesAreRefusedBeforeAnyWrite) {
    // The writer's own file would replace the custom file on the card, or the reverse.
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
    // The flag tells whether the name is refused. Case, trailing dots and trailing spaces do not
    // count, and neither the version nor the show's contents matter: SHOW.SDP and Scene_7.sdp are
    // refused for a version 4 show without scenes. Scene_01.sdp2 passes because the writer puts no
    // leading zero in a number, and zone_1.sdp because zone files end in sdp2 only.
    const std::pair<std::string, bool> cases[] = {
        {"Show.sdp2", true},     {"SHOW.SDP", true},       {"color.sdp2", true},
        {"Time.SDP2", true},     {"area.ini", true},       {"timestamp.sdp2.", true},
        {"sync.INI", true},      {"scene_1.sdv", true},    {"Scene_2.BMP", true},
        {"Scene_7.sdp", true},   {"SCENE_0.sdp2", true},   {"page_0.sdp2", true},
        {"Zone_12.sdp2 ", true}, {"Scene_01.sdp2", false}, {"Scene_1.wav", false},
        {"Scene_.sdp2", false},  {"myShow.sdp2", false},   {"page_x.sdp2", false},
        {"area.ini.txt", false}, {"zone_1.sdp", false}};
    for (const auto& [name, refused] : cases) {
        Qor_ToolRunner::TempDir temp;
        const std::string image = temp.file("card.img");
        ASSERT_TRUE(makeCardWithShowFolder(image));
        bool ok = false;
        Qor_SsaShow show(25, 6, 1);
        const Bytes custom{'c', 'u', 's', 't'};
        show.addCustomFile(name, &custom);
        std::map<std::string, Bytes> files;
        const bool written = writeVersion4(show, image, files);
        show.deleteAndCleanContents();
        const std::string listing = Qor_FatImage::mtools("mdir -b", image, "::/Show1", &ok);
        if (refused) {
            EXPECT_FALSE(written) << name;
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument) << name;
            const std::string said = Qor_Object::getLastErrorDescription();
            EXPECT_NE(said.find(name), std::string::npos) << said;
            EXPECT_TRUE(files.empty()) << name;
            // The folder was made beforehand, so an empty listing means that no file reached it.
            EXPECT_TRUE(listing.empty()) << name << ": " << listing;
            continue;
        }
        ASSERT_TRUE(written) << name;
        const Qor_ToolRunner::Bytes read = readFromCard(image, name, temp.file("out.bin"), ok);
        ASSERT_TRUE(ok) << name;
        EXPECT_EQ(read, Qor_ToolRunner::Bytes(custom.begin(), custom.end())) << name;
    }
}

}  // namespace
