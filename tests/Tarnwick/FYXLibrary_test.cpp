/*
 * Loads library files through FYXLibrary and checks what reaches the receiver, what stays in the
 * cache and what the parsed library reports. A load may answer from another thread, so Receiver
 * stores the answer and tests wait for it before they read its fields; a cached path answers
 * before loadLibrary returns. The cache is static and shared by the tests, so the fixture empties
 * it around each one. The last two tests parse XML elements directly, without a file or a
 * receiver.
 */
#include "Tarnwick/FYXLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "Tarnwick/FYXLibraryLimits.h"
#include "TarnwickTestSupport.h"

using namespace Tarnwick;
using TarnwickTest::Events;

namespace {

// Keeps the latest answer of a load for the test to inspect. The tag starts at -1, a value no test
// here passes, so an answer that never came cannot look like one with the right tag.
class Receiver : public FYXLibraryProtocol {
public:
    void onLibraryLoaded(const FYXLibraryRef& library, int64_t TAG) override {
        // The fields are set inside the function handed to events.add, not beside it, because the
        // test thread may be waiting on the same events object while this runs on a loading
        // thread.
        events.add([&] {
            loaded = library;
            tag = TAG;
            // Kept so that a test can tell an answer given on the caller's own thread from one
            // given elsewhere.
            thread = std::this_thread::get_id();
        });
    }
    void onLibraryError(const std::string& message, int64_t TAG) override {
        events.add([&] {
            error = message;
            tag = TAG;
        });
    }
    Events events;
    FYXLibraryRef loaded;
    std::string error;
    int64_t tag = -1;
    std::thread::id thread;
};

// Gives each test a documents folder, a known cipher key selection and an empty library cache.
class FYXLibraryTest : public TarnwickTest::DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        // The key selection is static as well, so it is set for each test and not inherited from
        // whichever ran before.
        CryptographerExecutor::setCurrentKey(0);
        FYXLibrary::clear();
    }
    void TearDown() override {
        FYXLibrary::clear();
        DocumentsTest::TearDown();
    }
    // Starts one load and waits for its answer, be it a library or an error; the caller looks at
    // loaded or error to see which. EXPECT is used because the ASSERT macros return without a
    // value and cannot stand in a function that returns one. A missing file does not fit this
    // helper, since it brings no answer to wait for.
    std::shared_ptr<Receiver> load(const std::string& path, bool decode = false,
                                   int64_t tag = 101) {
        auto receiver = std::make_shared<Receiver>();
        EXPECT_TRUE(FYXLibrary::loadLibrary(std::make_shared<File>(path), receiver, tag, decode));
        EXPECT_TRUE(receiver->events.waitFor(1));
        return receiver;
    }
    // Returns plain XML. It still has to be enciphered, by writeEnciphered or by transformString,
    // before a load can read it.
    std::string library(const std::string& inner) {
        return "<TOVFILE TYPE=\"FYXLIBRARY\" VERSION=\"3\"><FYXLIBRARY>" + inner +
               "</FYXLIBRARY></TOVFILE>";
    }
};

}  // namespace

TEST_F(FYXLibraryTest, GenericFixturesMadeByTheToolLoad) {
    // The channel count is that of mode 0. MovingHead has a second mode, which is looked at
    // separately after the loop.
    struct Case {
        const char* name;
        int64_t modes, channels;
    } cases[] = {{"RGB", 1, 3},    {"RGBA", 1, 4},     {"RGBD", 1, 4},      {"RGBW", 1, 4},
                 {"Dimmer", 1, 1}, {"Dimmer16", 1, 2}, {"MovingHead", 2, 8}};
    for (const auto& c : cases) {
        std::string path = documents + "/Generic/" + c.name + ".fyx2";
        std::filesystem::create_directories(documents + "/Generic");
        // The folder matters: the brand is read from the name of the directory that holds the
        // file, and the model is the file name with its extension.
        std::filesystem::copy_file(TarnwickTest::fixtureBuilt(c.name), path);
        auto receiver = load(path);
        ASSERT_TRUE(receiver->loaded) << c.name << receiver->error;
        EXPECT_EQ(receiver->tag, 101);
        EXPECT_EQ(receiver->loaded->countMode(), c.modes) << c.name;
        EXPECT_EQ(receiver->loaded->countChannel(0), c.channels) << c.name;
        EXPECT_EQ(receiver->loaded->getBrand(), "Generic");
        EXPECT_EQ(receiver->loaded->getModele(), std::string(c.name) + ".fyx2");
    }
    // No new load is needed here, because the loop above left each library in the cache under its
    // path.
    auto head = FYXLibrary::getLoaded(documents + "/Generic/MovingHead.fyx2");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->getName(), "Moving Head");
    EXPECT_EQ(head->getFyxAmpliPan(), 540);
    EXPECT_EQ(head->getFyxApmliTilt(), 270);
    EXPECT_EQ(head->getFyxTiltCenter(), 100);
    EXPECT_TRUE(head->getFyxInvTilt());
    EXPECT_EQ(head->getFyxLampType(), "Discharge");
    EXPECT_EQ(head->countBeams(), 1u);
    // Mode 1 begins with a coarse and a fine channel. The fine one has address 1, its position in
    // the mode, counted from 0.
    const auto& fine = head->getChannelList(1);
    EXPECT_TRUE(fine[0]->getIsMSB());
    EXPECT_TRUE(fine[1]->getIsLSB());
    EXPECT_EQ(fine[1]->getAddress(), 1);
    EXPECT_EQ(head->getChannelList(0)[4]->getFYXPresetForValue(200)->getPrismType(),
              FYXPrismType::PRISM_8F);
    auto dimmer16 = FYXLibrary::getLoaded(documents + "/Generic/Dimmer16.fyx2");
    EXPECT_TRUE(dimmer16->getChannelList(0)[0]->getIsMSB());
}

TEST_F(FYXLibraryTest, CacheHandsOutOneObjectPerFileWhateverItsSpelling) {
    std::string path = writeEnciphered("Brand/Model.fyx2", library("<FYXMODES><M/></FYXMODES>"));
    auto first = load(path);
    ASSERT_TRUE(first->loaded);

    // A cached path answers at once, on the caller's thread, with the same object.
    for (std::string spelling : {path, "file://" + path, std::string("//") + path.substr(1)}) {
        auto receiver = std::make_shared<Receiver>();
        EXPECT_TRUE(FYXLibrary::loadLibrary(std::make_shared<File>(spelling), receiver, 5, false));
        // The count is read without waiting. That is what shows the answer came before loadLibrary
        // returned.
        ASSERT_EQ(receiver->events.count(), 1) << spelling;
        EXPECT_EQ(receiver->loaded, first->loaded);
        EXPECT_EQ(receiver->thread, std::this_thread::get_id());
    }
    // decode=true reads the file again; the new object replaces the cached one.
    auto again = load(path, true);
    ASSERT_TRUE(again->loaded);
    EXPECT_NE(again->loaded, first->loaded);
    EXPECT_EQ(FYXLibrary::getLoaded(path), again->loaded);
    // Removal accepts another spelling than the one used for loading, just as lookup does.
    FYXLibrary::removeFromLoaded("file://" + path);
    EXPECT_EQ(FYXLibrary::getLoaded(path), nullptr);
}

TEST_F(FYXLibraryTest, FailedLoadsAnswerWithAnError) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"no-library",
         ARACrypt().transformString("Quillberry-Tasmoke", "<TOVFILE><OTHER/></TOVFILE>")},
        {"not-xml", ARACrypt().transformString("Quillberry-Tasmoke", "<TOVFILE><FYX</TOVFILE>")},
        {"wrong-key", ARACrypt().transformString("nobody's key", library(""))},
        {"empty", ""},
    };
    // In turn: readable XML without a library element, broken XML, a file enciphered with a
    // different key, and an empty file. They share one message, and none may leave an entry in the
    // cache, where a later load would find it.
    for (const auto& c : cases) {
        std::string path = write(std::string("Brand/") + c.name + ".fyx2", c.bytes);
        auto receiver = load(path, false, 33);
        EXPECT_EQ(receiver->error, "Error to decode library") << c.name;
        EXPECT_EQ(receiver->tag, 33);
        EXPECT_EQ(FYXLibrary::getLoaded(path), nullptr) << c.name;
    }
    auto receiver = std::make_shared<Receiver>();
    // A file that does not exist is reported by the return value alone. The receiver hears
    // nothing, so a caller that waits for a callback must check the result first.
    EXPECT_FALSE(FYXLibrary::loadLibrary(std::make_shared<File>(documents + "/none.fyx2"), receiver,
                                         1, false));
    EXPECT_EQ(receiver->events.count(), 0);
}

// A file over the reader's bound is refused from its size, before a byte of it is read or
// deciphered: its error says so.
TEST_F(FYXLibraryTest, ALibraryFileOverTheBoundIsRefusedFromItsSize) {
    std::string path = write("Brand/big.fyx2", "");
    // The file is created empty and then stretched to one byte over the bound, so the test need
    // not build a buffer of that size.
    std::filesystem::resize_file(path, kMaxDecodeBytes + 1);
    auto receiver = load(path, false, 34);
    EXPECT_EQ(receiver->error, "The library file is too large: more than " +
                                   std::to_string(kMaxDecodeBytes) + " bytes");
    EXPECT_EQ(receiver->tag, 34);
    EXPECT_EQ(FYXLibrary::getLoaded(path), nullptr);
}

// A library within the byte bound that asks for more objects than any fixture needs is refused
// with why: every channel and preset becomes objects, again for each fixture. At the limits it
// loads.
TEST_F(FYXLibraryTest, ALibraryOverItsCountsIsRefusedWithWhy) {
    // Builds a mode of n channels. It counts as n + 1 elements, since the mode is an element too.
    auto channels = [](size_t n) {
        std::string mode = "<M>";
        for (size_t i = 0; i < n; ++i) mode += "<C/>";
        return mode + "</M>";
    };
    std::string wideModes, manyModes;
    // Mode 0 gets three channels and mode 1 the full 32767, so the check on mode 1 at the end
    // cannot pass by reading the wrong mode.
    for (int i = 0; i < 2; ++i) wideModes += channels(i == 0 ? 3 : FYXLibraryLimits::modeChannels);
    // Whole modes of the widest up to just past the element limit.
    const size_t modes = FYXLibraryLimits::elements / (FYXLibraryLimits::modeChannels + 1) + 1;
    for (size_t i = 0; i < modes; ++i) manyModes += channels(FYXLibraryLimits::modeChannels);
    struct Case {
        const char* name;
        std::string modes;
        std::string error;
    } cases[] = {
        {"at-the-limit", wideModes, ""},
        {"wide-mode", channels(FYXLibraryLimits::modeChannels + 1),
         "The library file is too large: a mode of more than 32767 channels"},
        {"many-modes", manyModes, "The library file is too large: more than 131072 elements"},
    };
    for (const auto& c : cases) {
        std::string path = writeEnciphered(std::string("Brand/") + c.name + ".fyx2",
                                           library("<FYXMODES>" + c.modes + "</FYXMODES>"));
        auto receiver = load(path, false, 35);
        EXPECT_EQ(receiver->error, c.error) << c.name;
        // A library is in the cache exactly when its load gave no error.
        EXPECT_EQ(FYXLibrary::getLoaded(path) != nullptr, c.error.empty()) << c.name;
        if (c.error.empty()) {
            EXPECT_EQ(receiver->loaded->countChannel(1), int64_t(FYXLibraryLimits::modeChannels))
                << c.name;
        }
    }
}

TEST_F(FYXLibraryTest, ConcurrentLoadsUnderOneTagEachReachTheirOwnReceiver) {
    std::vector<std::shared_ptr<Receiver>> receivers;
    for (int i = 0; i < 8; ++i) {
        std::string inner = "<FYXPROPERTIES FYXRDMFIXTURENAME=\"L" + std::to_string(i) + "\"/>";
        std::string path = writeEnciphered("B/L" + std::to_string(i) + ".fyx2", library(inner));
        receivers.push_back(std::make_shared<Receiver>());
        // The eight loads share tag 101, so the tag cannot tell them apart and each answer must
        // follow its own receiver. They are all started before any is awaited, which lets them
        // overlap.
        ASSERT_TRUE(
            FYXLibrary::loadLibrary(std::make_shared<File>(path), receivers.back(), 101, true));
    }
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(receivers[i]->events.waitFor(1));
        EXPECT_EQ(receivers[i]->events.count(), 1);
        ASSERT_TRUE(receivers[i]->loaded);
        // The name comes from the file's own properties, so this also catches a library delivered
        // to the wrong receiver.
        EXPECT_EQ(receivers[i]->loaded->getName(), std::string("L").append(std::to_string(i)));
    }
}

TEST_F(FYXLibraryTest, ReadingTheLibraryElement) {
    auto document = std::make_shared<pugi::xml_document>();
    ASSERT_TRUE(document->load_string(
        "<FYXLIBRARY>"
        "<FYXMODES><M><C FYXCHANNELTYPE=\"1\"/><C/></M><M/></FYXMODES>"
        "<FYXBEAMS><B FYXBEAMPOSX=\"1.5\" FYXBEAMPOSY=\" 2\"/><B FYXBEAMPOSX=\"1\"/></FYXBEAMS>"
        "<FYXPROPERTIES FYXAMPLIPAN=\"10\" FYXINVPAN=\"true\"/>"
        "<FYXPROPERTIES FYXAMPLIPAN=\"20\" FYXINVTILT=\"2\"/>"
        "</FYXLIBRARY>"));
    auto lib = std::make_shared<FYXLibrary>();
    lib->parseJdomElement(XmlElement::root(document));
    EXPECT_EQ(lib->countMode(), 2);
    EXPECT_EQ(lib->countChannel(1), 0);
    EXPECT_EQ(lib->getFyxAmpliPan(), 20);  // the later properties win
    // The first properties element alone sets this, and the second does not undo it: later
    // properties override attribute by attribute, not as a whole.
    EXPECT_TRUE(lib->getFyxInvPan());
    // "2" counts as true here, so the inversion attributes follow the looser booleanText form,
    // unlike the channel flags.
    EXPECT_TRUE(lib->getFyxInvTilt());
    EXPECT_EQ(lib->countBeams(), 2u);  // one beam, collected once per properties element
    EXPECT_EQ(lib->getName(), "No name");

    // With two modes the valid indexes are 0 and 1. Outside them isModeIsCorrect gives false and
    // countChannel gives -1, which stays distinct from the 0 of an empty mode, whereas
    // getChannelList throws.
    EXPECT_FALSE(lib->isModeIsCorrect(-1));
    EXPECT_FALSE(lib->isModeIsCorrect(2));
    EXPECT_EQ(lib->countChannel(-1), -1);
    EXPECT_EQ(lib->countChannel(2), -1);
    try {
        lib->getChannelList(-1);
        FAIL();
    } catch (const FYXLibraryException& e) {
        // A negative index and one past the end raise different exceptions, so each is checked for
        // its own.
        EXPECT_TRUE(e == FYXLibraryException::sdk_EXCEPTION__FIXTURE__MODE_CANT_BE_NEGATIVE);
    }
    try {
        lib->getChannelList(2);
        FAIL();
    } catch (const FYXLibraryException& e) {
        EXPECT_STREQ(e.message(), "This mode does not exist");
    }

    // Written back with FYXNAME, the brand empty for a library without a file.
    XmlElement written = lib->createJdomElement();
    // The attribute is the brand, a slash and the name, so an empty brand leaves the slash in
    // front.
    EXPECT_STREQ(written.node.attribute("FYXNAME").value(), "/No name");
    TarnwickTest::expectWellFormed(written.xmlString(), documents + "/element");
    EXPECT_EQ(FYXLibrary::getLoaded(""), nullptr);

    // Without properties: the name from the file and the plain defaults.
    auto bare = std::make_shared<pugi::xml_document>();
    bare->load_string("<FYXLIBRARY><FYXMODES><M/></FYXMODES></FYXLIBRARY>");
    auto named = std::make_shared<FYXLibrary>(std::make_shared<File>("a.fyx2"), "a.fyx2");
    named->parseJdomElement(XmlElement::root(bare));
    EXPECT_EQ(named->getName(), "a.fyx2");
    // The path "a.fyx2" has no folder to take a brand from.
    EXPECT_EQ(named->getBrand(), "");
    EXPECT_EQ(named->getFyxLampType(), "No name");
    EXPECT_EQ(named->countBeams(), 0u);
}

TEST_F(FYXLibraryTest, EqualityLooksAtCountsAndProperties) {
    auto read = [](const std::string& xml) {
        auto document = std::make_shared<pugi::xml_document>();
        document->load_string(xml.c_str());
        auto lib = std::make_shared<FYXLibrary>();
        lib->parseJdomElement(XmlElement::root(document));
        return lib;
    };
    auto a =
        read("<FYXLIBRARY><FYXMODES><M><C FYXCHANNELTYPE=\"25\"/></M></FYXMODES></FYXLIBRARY>");
    auto b = read("<FYXLIBRARY><FYXMODES><M><C FYXCHANNELTYPE=\"7\"/></M></FYXMODES></FYXLIBRARY>");
    auto c = read(
        "<FYXLIBRARY><FYXMODES><M><C><FYXPRESETS><P/></FYXPRESETS></C></M></FYXMODES></"
        "FYXLIBRARY>");
    auto d = read(
        "<FYXLIBRARY><FYXPROPERTIES FYXPANCENTER=\"1\"/><FYXMODES><M><C/></M></FYXMODES>"
        "</FYXLIBRARY>");
    // The two differ in channel type, 25 against 7, and are still equal. Equality therefore does
    // not mean that two libraries can stand in for each other; a preset more or a changed property
    // does make them differ.
    EXPECT_TRUE(*a == *b);
    EXPECT_FALSE(*a == *c);
    EXPECT_FALSE(*a == *d);
}
