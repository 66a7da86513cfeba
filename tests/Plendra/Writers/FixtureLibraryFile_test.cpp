/*
 * Builds fixture library documents from channel lists, then writes such documents as enciphered
 * library files and reads them back. The document tests look at the XML tree in memory and touch
 * no disk. The file tests send a text through the generator to a file manager in a temporary
 * folder, wait for the callback, and then look at the file and at the paths handed to the loader.
 * The library keys are process-wide settings, so they are set before each file test and reset
 * after it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "Store/TessaroFileManager.h"
#include "Tarnwick/TarnwickSettings.h"
#include "Writers/XMLGenerator.h"
#include "WritersTestSupport.h"

using namespace Plendra;
using T = CHANNEL_TYPE;

namespace {

// Keeps document order, so comparing the result with a vector checks the order and number of
// children as well as their names.
std::vector<std::string> childNames(pugi::xml_node node) {
    std::vector<std::string> names;
    for (pugi::xml_node c : node.children()) names.push_back(c.name());
    return names;
}

TEST(FixtureLibraryDocument, RedGreenBlue) {
    auto root = XMLGenerator::makeFixtureDocument({T::RED, T::GREEN, T::BLUE});
    EXPECT_STREQ(root.node.name(), "TOVFILE");
    EXPECT_STREQ(root.node.attribute("TYPE").value(), "FYXLIBRARY");
    EXPECT_STREQ(root.node.attribute("VERSION").value(), "3");
    pugi::xml_node library = root.node.child("FYXLIBRARY");
    EXPECT_EQ(childNames(root.node), std::vector<std::string>{"FYXLIBRARY"});
    EXPECT_STREQ(library.attribute("FYXNAME").value(), "RGB");
    EXPECT_EQ(childNames(library), (std::vector<std::string>{"FYXPROPERTIES", "FYXMODES"}));
    pugi::xml_node properties = library.child("FYXPROPERTIES");
    // In pugixml a missing attribute reads as an empty text, so value checks alone could miss a
    // dropped one; the count catches it.
    EXPECT_EQ(std::distance(properties.attributes_begin(), properties.attributes_end()), 32);
    EXPECT_STREQ(properties.attribute("FYX3DOBJECTFILE").value(), "Heads\\Head.x1");
    EXPECT_STREQ(properties.attribute("FYXCREATOR").value(), "Unknow");
    EXPECT_STREQ(properties.attribute("FYXLAMPREF").value(), "");
    EXPECT_STREQ(library.child("FYXMODES").attribute("FYXNBMODE").value(), "1");
    pugi::xml_node mode = library.child("FYXMODES").child("FYXMODE");
    EXPECT_STREQ(mode.attribute("FYXNBCHANNEL").value(), "3");
    std::vector<std::pair<std::string, std::string>> channels;
    for (pugi::xml_node c : mode.children()) {
        channels.emplace_back(c.attribute("FYXCHANNELNAME").value(),
                              c.attribute("FYXCHANNELTYPE").value());
        // The FYXPRESETS element is written even for a channel without presets. The "0" proves it
        // is there, since a missing element would read as an empty text.
        EXPECT_STREQ(c.child("FYXPRESETS").attribute("FYXNBPRESET").value(), "0");
        EXPECT_FALSE(c.child("FYXPRESETS").first_child());
    }
    // The channels have to stand in the order of the type list, with type numbers 25, 26 and 27
    // for red, green and blue.
    EXPECT_EQ(channels, (std::vector<std::pair<std::string, std::string>>{
                            {"Red", "25"}, {"Green", "26"}, {"Blue", "27"}}));
}

TEST(FixtureLibraryDocument, PresetsAndStandIns) {
    auto dimmer = XMLGenerator::makeFixtureDocument({T::DIMMER});
    // The path is relative to the root element, so TOVFILE itself is not part of it.
    pugi::xml_node channel =
        dimmer.node.first_element_by_path("FYXLIBRARY/FYXMODES/FYXMODE/FYXCHANNEL");
    EXPECT_STREQ(channel.attribute("FYXCHANNELNAME").value(), "Dimmer");
    EXPECT_STREQ(channel.attribute("FYXCHANNELTYPE").value(), "7");
    // Unlike the colour channels above, a dimmer brings one preset, and the count attribute has to
    // agree with the child that is written.
    EXPECT_STREQ(channel.child("FYXPRESETS").attribute("FYXNBPRESET").value(), "1");
    pugi::xml_node preset = channel.child("FYXPRESETS").child("FYXPRESET");
    EXPECT_EQ(std::distance(preset.attributes_begin(), preset.attributes_end()), 11);
    EXPECT_STREQ(preset.attribute("FYXPRESETDMXDEFAULT").value(), "255");
    EXPECT_STREQ(preset.attribute("FYXPRESETSHOWDIMMER").value(), "1");
    EXPECT_STREQ(preset.attribute("FYXPRESETPARAMMAX").value(), "100");

    // Both types keep their own code in the library name, while the channel written in their place
    // is the red one, type 25.
    for (auto [type, name] : {std::pair{T::RGB, "RGB"}, {T::MULTI_CHANNEL, "MC"}}) {
        auto doc = XMLGenerator::makeFixtureDocument({type});
        EXPECT_STREQ(doc.node.child("FYXLIBRARY").attribute("FYXNAME").value(), name);
        pugi::xml_node c = doc.node.first_element_by_path("FYXLIBRARY/FYXMODES/FYXMODE/FYXCHANNEL");
        EXPECT_STREQ(c.attribute("FYXCHANNELNAME").value(), "Red");
        EXPECT_STREQ(c.attribute("FYXCHANNELTYPE").value(), "25");
    }

    // A list without channels still gives the whole frame down to FYXMODE, with a channel count of
    // 0 and no children.
    auto empty = XMLGenerator::makeFixtureDocument({});
    EXPECT_STREQ(empty.node.child("FYXLIBRARY").attribute("FYXNAME").value(), "");
    pugi::xml_node mode = empty.node.first_element_by_path("FYXLIBRARY/FYXMODES/FYXMODE");
    EXPECT_STREQ(mode.attribute("FYXNBCHANNEL").value(), "0");
    EXPECT_FALSE(mode.first_child());
}

// A library folder of its own, loads recorded instead of run, and test keys.
class FixtureLibraryFile : public ::testing::Test {
protected:
    // The loader only notes the path and reports success, so no written file is ever parsed here.
    // The lock lets it run on another thread than the one that reads the list.
    void SetUp() override {
        Tarnwick::TarnwickSettings::setLibraryKeys({kKey});
        manager = std::make_shared<TessaroFileManager>(
            dir.path.string(), dir.path.string(),
            [this](const Tarnwick::FilePtr& file,
                   const std::shared_ptr<Tarnwick::FYXLibraryProtocol>&, int64_t) {
                std::lock_guard lock(mutex);
                loaded.push_back(file->getPath());
                return true;
            });
    }
    void TearDown() override { Tarnwick::TarnwickSettings::reset(); }

    // Writes and waits for the outcome.
    std::pair<bool, std::string> write(const std::string& text, const std::string& type) {
        // The promise is shared because a std::function must be copyable and a promise is not. The
        // callback's copy also keeps it alive if the answer comes after the wait has ended. The
        // callback may answer only once, since a second set_value throws.
        auto done = std::make_shared<std::promise<std::pair<bool, std::string>>>();
        auto result = done->get_future();
        XMLGenerator::writeCustomFixtureFile(
            text, type,
            [done](bool ok, const std::string& message) {
                done->set_value({ok, message});
            },
            manager);
        // A callback that never comes turns into a failed result after ten seconds instead of
        // hanging the test run.
        if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
            return {false, "no answer"};
        return result.get();
    }
    // Returns a copy made under the lock, so the caller can compare it while a loader call is
    // still possible.
    std::vector<std::string> loads() {
        std::lock_guard lock(mutex);
        return loaded;
    }

    static constexpr const char* kKey = "writers-test-key-8d1f";
    StoreTest::TempFolder dir;
    std::shared_ptr<TessaroFileManager> manager;
    std::mutex mutex;
    std::vector<std::string> loaded;
};

TEST_F(FixtureLibraryFile, TheWrittenFileDeciphersToAValidDocumentAndIsLoadedByItsName) {
    auto text = xmlDocumentText(XMLGenerator::makeFixtureDocument(
        {T::RED, T::GREEN, T::BLUE, T::WHITE, T::DIMMER, T::OTHER, T::COLOR_TEMPERATURE}));
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(text.rfind(kXmlDeclaration, 0), 0u);
    // Index 38 follows the first 38 characters and has to open the next tag, so a line break put
    // there would fail.
    EXPECT_EQ(text[38], '<');
    // Asked before the write, so that the true answer further down can only come from this write.
    // The name joins the codes of the seven types in list order: R, G, B, W, D, O, Ct.
    EXPECT_FALSE(XMLGenerator::customFixtureFileExists("RGBWDOCt", *manager));
    auto [ok, message] = write(text, "RGBWDOCt");
    ASSERT_TRUE(ok) << message;
    std::string path = manager->libraryFilePath("RGBWDOCt");
    EXPECT_EQ(path, dir.path.string() + "/FYXLibrary/RGBWDOCt.fyx2");
    EXPECT_TRUE(XMLGenerator::customFixtureFileExists("RGBWDOCt", *manager));
    // One load with exactly the written path, and it must already be recorded when the callback
    // has answered.
    EXPECT_EQ(loads(), std::vector<std::string>{path});

    // Deciphered by the tool, the file is the text and well-formed XML.
    std::string tool = std::string(QOR_BUILD_DIR) + "/tools/fyx-encipher/fyx-encipher";
    std::string plain = dir.file("plain.xml");
    // The tool runs as a process of its own and gets the same key as SetUp installed; with another
    // key the text could not match.
    ASSERT_EQ(
        WritersTest::shell(tool + " --key " + kKey + " --decipher '" + path + "' '" + plain + "'"),
        0);
    EXPECT_EQ(Tarnwick::File(plain).readContent(), text);
    // With --noout xmllint only parses, and it exits with 0 when the document is well-formed.
    EXPECT_EQ(WritersTest::shell("xmllint --noout '" + plain + "'"), 0);
}

TEST_F(FixtureLibraryFile, AWriteThatFailsLoadsNothingAndTellsTheCaller) {
    // A plain file where the library folder belongs: the encoder cannot store.
    WritersTest::writeFile(dir.file("FYXLibrary"), "not a folder");
    auto [ok, message] = write(xmlDocumentText(XMLGenerator::makeFixtureDocument({T::RED})), "R");
    EXPECT_FALSE(ok);
    EXPECT_FALSE(message.empty());
    EXPECT_TRUE(loads().empty());
}

TEST_F(FixtureLibraryFile, RefusedRequestsAreToldAtOnce) {
    // "../escape" would leave the library folder: FYXLibrary/../escape.fyx2 is escape.fyx2 in the
    // temporary folder itself, which is where the last check looks for it.
    for (auto [text, type] : {std::pair<std::string, std::string>{"", "RGB"},
                              {"<TOVFILE/>", "../escape"},
                              {"<TOVFILE/>", ""}}) {
        auto [ok, message] = write(text, type);
        EXPECT_FALSE(ok) << type;
    }
    EXPECT_TRUE(loads().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path / "escape.fyx2"));
}

}  // namespace
