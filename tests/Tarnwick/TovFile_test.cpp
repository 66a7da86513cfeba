/*
 * Saves and loads whole patches (fixtures, groups and settings) through TovFile and checks the
 * files, the delegate calls and the patch left in memory. Requests answer through a Recorder,
 * which turns each call into a short text ending in the request's tag; save() and load() wait for
 * it before they return. The patch is process-wide state, so tests compare it as text from
 * describePatch() before and after a request. Written files are deciphered and examined with
 * xmllint and Python, while hand-written XML is enciphered to feed the loader odd input. One test
 * starts this same program again to load a patch with no earlier state.
 */
#include "Tarnwick/TovFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "FixtureTestSupport.h"
#include "Tarnwick/FYXLibraryLimits.h"
#include "TarnwickTestSupport.h"

using namespace Tarnwick;
using TarnwickTest::channel;
using TarnwickTest::Events;

namespace {

// A library whose element names it, so that the written order shows.
FYXLibraryRef namedLibrary(const std::string& name, int modes = 2) {
    std::string xml = "<FYXLIBRARY><FYXPROPERTIES FYXRDMFIXTURENAME=\"" + name + "\"/><FYXMODES>";
    // Mode m has 2 + m channels: mode 0 is Red and Green, mode 1 adds one Dim. The channel count
    // in describePatch() therefore tells which mode a fixture was really built with.
    for (int m = 0; m < modes; ++m) {
        xml += "<FYXMODE>" + channel(25, "Red") + channel(26, "Green");
        for (int extra = 0; extra < m; ++extra) xml += channel(7, "Dim");
        xml += "</FYXMODE>";
    }
    xml += "</FYXMODES></FYXLIBRARY>";
    auto document = std::make_shared<pugi::xml_document>();
    EXPECT_TRUE(document->load_string(xml.c_str()));
    auto library = std::make_shared<FYXLibrary>();
    library->parseJdomElement(XmlElement::root(document));
    return library;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

XmlElement element(const std::string& xml) {
    auto document = std::make_shared<pugi::xml_document>();
    EXPECT_TRUE(document->load_string(xml.c_str())) << xml;
    return XmlElement::root(document);
}

std::string errorName(const SdkException& error) {
    // The two exception kinds number their values separately, so the prefix keeps equal numbers
    // apart.
    if (auto* c = dynamic_cast<const CryptographerException*>(&error)) {
        return "crypto " + std::to_string(c->value());
    }
    if (auto* x = dynamic_cast<const XMLManagerException*>(&error)) {
        return "xml " + std::to_string(x->value());
    }
    return "other";
}

// Put together just as errorName() does it, so that a test can append a tag, as in kParsing + "
// 9", and compare the whole recorded call.
const std::string kDataIsEmpty =
    "crypto " + std::to_string(CryptographerException::sdk_EXCEPTION__CRYPTO__DATA_IS_EMPTY);
const std::string kParsing =
    "xml " +
    std::to_string(XMLManagerException::sdk_EXCEPTION__PARSING_XML_EXCEPTION_ERROR_DURING_PARSING);

// Records every delegate call of one request, in order.
class Recorder : public TovFileLoadDelegate, public TovFileSaveDelegate {
public:
    // With `slow`, each call takes a while and notes whether another
    // request's call ran meanwhile.
    explicit Recorder(bool slow = false) : m_slow(slow) {}
    void during() {
        if (!m_slow) return;
        // The increment and the test are one atomic step, so of two calls that overlap the later
        // one sees 2 and sets the flag. The sleep that follows keeps each call open for 15 ms,
        // which makes an overlap likely to be caught.
        if (++s_active > 1) s_overlapped = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        --s_active;
    }
    // Shared by the slow recorders of the whole process. The overlap flag is never cleared, so one
    // collision stays visible until the end.
    static inline std::atomic<int> s_active{0};
    static inline std::atomic<bool> s_overlapped{false};

    void onLoadResult(const std::shared_ptr<TovFile>&, int64_t TAG, const XmlElement& s,
                      const std::vector<double>& v) override {
        // Counted before the pause, so it shows the patch as it stood when the result was told and
        // not some time later.
        int count = static_cast<int>(Fixture::getFixtures().size());
        during();
        events.add([&] {
            calls.push_back("loaded " + std::to_string(TAG));
            settings = s;
            versions = v;
            fixturesDuringResult = count;
        });
    }
    void onLoadError(const SdkException& error, int64_t TAG) override {
        events.add([&] { calls.push_back(errorName(error) + " " + std::to_string(TAG)); });
    }
    void onSaveResult(const std::shared_ptr<TovFile>&, const FilePtr&, int64_t TAG) override {
        during();
        events.add([&] { calls.push_back("saved " + std::to_string(TAG)); });
    }
    void onSaveError(const SdkException& error, int64_t TAG) override {
        events.add([&] { calls.push_back(errorName(error) + " " + std::to_string(TAG)); });
    }
    // Waits for the request's last call: its result, or the one error that
    // ends it, after which nothing more comes.
    std::vector<std::string> wait() {
        // Returns as soon as anything was recorded, which may be an error about one fixture with
        // the result still to come.
        EXPECT_TRUE(events.waitFor(1));
        // An error as the latest call does not show whether a result follows, so it gets up to 20
        // rounds of 5 ms. A request that ends in an error uses up the full 100 ms or so; one that
        // ends in a result leaves the loop early.
        for (int i = 0; i < 20; ++i) {
            {
                // Held only for the look at the last call and released before the sleep, or the
                // delegate could not record the call being waited for.
                std::lock_guard<std::mutex> lock(events.mutex());
                if (calls.back().starts_with("loaded") || calls.back().starts_with("saved")) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::lock_guard<std::mutex> lock(events.mutex());
        return calls;
    }
    // Its mutex covers the fields below, which are written inside add(). Tests read them without
    // the lock only once wait() has returned.
    Events events;
    std::vector<std::string> calls;
    XmlElement settings;
    std::vector<double> versions;
    // Stays -1 until a load result arrives, so it cannot be mistaken for an empty patch.
    int fixturesDuringResult = -1;

private:
    bool m_slow;
};

class TovFileTest : public TarnwickTest::FixtureTest {
protected:
    void SetUp() override {
        FixtureTest::SetUp();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarnwick-patch-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        FixtureTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Returns every call the request made, so a test that expects just "saved 7" also proves that
    // no error came with it.
    std::vector<std::string> save(const std::string& path, const XmlElement& settings,
                                  int64_t tag = 7) {
        auto recorder = std::make_shared<Recorder>();
        TovFile::saveTovFile(std::make_shared<File>(path), recorder, tag, settings);
        return recorder->wait();
    }
    // The default tag differs from that of save(), so a call answered with the other request's tag
    // would show. The recorder comes back already waited for, with its settings and versions ready
    // to read.
    std::shared_ptr<Recorder> load(const std::string& path, int64_t tag = 9) {
        auto recorder = std::make_shared<Recorder>();
        TovFile::loadTovFile(std::make_shared<File>(path), recorder, tag);
        recorder->wait();
        return recorder;
    }
    // The patch file deciphered, as the cipher's own key trial reads it.
    static std::string decipher(const std::string& path) {
        std::string bytes = readFile(path);
        // Text that cannot be deciphered becomes an empty string, which then fails the XML checks
        // made on it.
        auto text =
            CryptographerExecutor().decode(bytes.data(), bytes.size(), ActionType::decoding);
        return text.value_or("");
    }
    std::string writeEnciphered(const std::string& name, const std::string& xml) {
        std::string path = folder + "/" + name;
        auto keys = TarnwickSettings::libraryKeys();
        // Enciphered with the first library key, so that the loader gets as far as the XML and the
        // test exercises its content and not the cipher.
        std::ofstream(path, std::ios::binary) << ARACrypt().transformString(keys.at(0), xml);
        return path;
    }
    std::string xpath(const std::string& file, const std::string& expression) {
        // The expression and the file name go to the shell in single quotes, so neither may
        // contain one.
        std::string out;
        EXPECT_EQ(
            TarnwickTest::run("xmllint --xpath '" + expression + "' '" + file + "' 2>&1", &out), 0)
            << expression << ": " << out;
        // Attribute nodes are printed with a leading space, one to a line, so two of them join as
        // ' NAME="F1" NAME="F3"'.
        std::erase(out, '\n');  // one node or value a line
        return out;
    }
    // Fixtures, groups and settings in words, to compare two patches.
    static std::string describePatch() {
        std::ostringstream out;
        // Fixtures are listed in patch order along with their index, so a load that brings back
        // the right fixtures in another order still differs.
        for (const auto& f : Fixture::getFixtures()) {
            out << f->getName() << " " << f->getFYXLibrary()->getName() << " u" << f->getUniverse()
                << " a" << f->getAddress() << " m" << f->getFyxMode() << " c"
                << f->getListChannel().size() << " i" << f->getIndex() << "\n";
        }
        for (const auto& g : FixtureGroup::getListGroup()) {
            out << "group " << g->getName() << ":";
            for (const auto& f : g->getFixtures()) out << " " << f->getName();
            out << "\n";
        }
        out << TovFile::storedPresets().xmlString();
        return out.str();
    }
    void makePatch() {
        // Library A is used by F1 and again by F3, with B in between. A save that groups fixtures
        // under their library must therefore write F3 before F2, which the order check relies on.
        auto a = namedLibrary("A"), b = namedLibrary("B"), c = namedLibrary("C");
        auto f1 = make("F1", a, 0, 0, 1);
        make("F2", b, 0, 10, 0);
        auto f3 = make("F3", a, 1, 20, 0);
        make("F4", c, 1, 40, 1);
        auto group = FixtureGroup::create("Front");
        group->addFixture(f1);
        group->addFixture(f3);
    }

    std::string folder;
};

}  // namespace

TEST_F(TovFileTest, SavedPatchChecksOutWithXmllintAndZlib) {
    if (!TarnwickTest::haveTool("xmllint") || !TarnwickTest::haveTool("python3")) {
        GTEST_SKIP() << "xmllint or python3 not installed";
    }
    auto settings = element(R"(<SETTINGS SDKVERSION="2.5" TOVVERSION="3" MODE="x"/>)");
    // Saved before makePatch() has run, so the file shows what a patch with no fixtures and no
    // groups looks like.
    EXPECT_EQ(save(folder + "/empty.tov", settings), std::vector<std::string>{"saved 7"});
    std::string emptyText = folder + "/empty.xml";
    std::ofstream(emptyText) << decipher(folder + "/empty.tov");
    EXPECT_EQ(TarnwickTest::run("xmllint --noout '" + emptyText + "'"), 0);
    EXPECT_EQ(xpath(emptyText, "string(/TOVFILE/PATCH/@NBFIXTURE)"), "0");
    EXPECT_EQ(xpath(emptyText, "count(//FIXTURES/*) + count(//FIXTUREGROUP/*)"), "0");
    EXPECT_EQ(xpath(emptyText, "count(/TOVFILE/*)"), "4");
    // The settings element is found by position, as the fourth child after the patch, group and
    // configuration parts, so the check does not depend on its name.
    EXPECT_EQ(xpath(emptyText, "string(/TOVFILE/*[4]/@SDKVERSION)"), "2.5");

    makePatch();
    ASSERT_EQ(save(folder + "/patch.tov", settings), std::vector<std::string>{"saved 7"});
    std::string text = folder + "/patch.xml";
    std::ofstream(text) << decipher(folder + "/patch.tov");
    EXPECT_EQ(TarnwickTest::run("xmllint --noout '" + text + "'"), 0);
    // Each library before its fixtures, in the order libraries first appear.
    EXPECT_EQ(xpath(text, "//FIXTURES/FYXLIBRARY/@FYXNAME | //FIXTURES/FIXTURE/@NAME"),
              " FYXNAME=\"/A\" NAME=\"F1\" NAME=\"F3\" FYXNAME=\"/B\" NAME=\"F2\" FYXNAME=\"/C\" "
              "NAME=\"F4\"");
    EXPECT_EQ(xpath(text, "count(//GROUP/FIXTURE)"), "2");
    EXPECT_EQ(xpath(text, "string(//GROUP/@NAME)"), "Front");
    EXPECT_EQ(xpath(text, "string(/TOVFILE/PATCH/@NBFIXTURE)"), "4");
    EXPECT_EQ(xpath(text, "string(/TOVFILE/FIXTUREGROUP/@TYPE)"), "LIRRA2");

    std::string zlib;
    // An independent zlib makes the reference: 512 bytes of 0x80, compressed and ended with a sync
    // flush, then written as hex. A sync flush closes on a byte boundary without the final block
    // and checksum, so a plain compress() would give other bytes. The empty end keeps a newline
    // out of the text.
    ASSERT_EQ(TarnwickTest::run("python3 -c 'import zlib; c = zlib.compressobj(); "
                                "print((c.compress(bytes([0x80]) * 512) + "
                                "c.flush(zlib.Z_SYNC_FLUSH)).hex(), end=\"\")'",
                                &zlib),
              0);
    std::string expected;
    for (const char* name : {"FLAG", "COLORCHANNEL", "OUTMODE", "OUTMODEL"}) {
        // The query below matches this attribute in all four elements and xpath() joins the
        // results, so the expected text is the same piece four times over.
        expected += std::string(" UNIVERSC_0=\"") + zlib + "\"";
        EXPECT_EQ(xpath(text, std::string("count(/TOVFILE/CONFIGURATION/") + name + ")"), "1");
    }
    EXPECT_EQ(xpath(text, "/TOVFILE/CONFIGURATION/*/@UNIVERSC_0"), expected);
}

// The loading half runs in a new process of this program.
TEST_F(TovFileTest, LoadInAnotherProcess) {
    // The variable is set only by the test that starts this process again; in an ordinary run
    // there is nothing to load.
    const char* path = std::getenv("TARNWICK_PATCH_TO_LOAD");
    if (!path) GTEST_SKIP() << "run by SavedPatchLoadsTheSameInANewProcess";
    auto recorder = load(path);
    // The description goes back to the parent through a file beside the patch. The expectation
    // after it travels as the exit status, since a failed test makes the program end with a
    // nonzero one.
    std::ofstream(std::string(path) + ".loaded") << describePatch();
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"loaded 9"});
}

TEST_F(TovFileTest, SavedPatchLoadsTheSameInANewProcess) {
    makePatch();
    auto settings =
        element(R"(<SETTINGS SDKVERSION="2.5" TOVVERSION="4"><LAYOUT X="1"/></SETTINGS>)");
    std::string path = folder + "/patch.tov";
    ASSERT_EQ(save(path, settings), std::vector<std::string>{"saved 7"});
    std::string saved = describePatch();
    // The path names this process by number because /proc/self, opened by the shell, would lead to
    // the shell's own program. The filter keeps the new process to the loading test alone.
    std::string command = "TARNWICK_PATCH_TO_LOAD='" + path + "' /proc/" +
                          std::to_string(::getpid()) +
                          "/exe --gtest_filter=TovFileTest.LoadInAnotherProcess >/dev/null 2>&1";
    ASSERT_EQ(TarnwickTest::run(command), 0);
    // If the loading test had skipped itself, the exit status would still be 0 but no such file
    // would exist, and the empty text read here would not match.
    EXPECT_EQ(readFile(path + ".loaded"), saved);

    // And here, in place of another patch: the saved one comes back whole.
    Fixture::deleteAll();
    // A fixture from a library the saved patch does not have, so any trace of it after the load
    // would show in the description.
    make("Other", namedLibrary("Z"));
    auto recorder = load(path);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"loaded 9"});
    EXPECT_EQ(describePatch(), saved);
    // The two versions are those of the settings element, SDKVERSION first and TOVVERSION second.
    EXPECT_EQ(recorder->versions, (std::vector<double>{2.5, 4}));
    EXPECT_EQ(recorder->settings.xmlString(), settings.xmlString());
}

// A load that cannot read its file reports it and leaves the patch, the
// groups and the settings as they were.
TEST_F(TovFileTest, FailedLoadsChangeNothing) {
    makePatch();
    // The fixtures are kept as well as their description, so both the list itself and what it says
    // are compared after each failure.
    auto before = Fixture::getFixtures();
    const std::string patch = describePatch();
    std::ofstream(folder + "/empty.tov");
    std::ofstream(folder + "/noise.tov") << "not enciphered at all";
    // One byte over the reader's bound, refused from its size: no byte of it is read.
    std::ofstream(folder + "/big.tov");
    // Extending the empty file sets its size without the test having to build that much data.
    std::filesystem::resize_file(folder + "/big.tov", kMaxDecodeBytes + 1);
    // Not files: a pipe no one writes into, which a read would wait on for good, and a folder.
    ASSERT_EQ(::mkfifo((folder + "/pipe.tov").c_str(), 0600), 0);
    std::filesystem::create_directory(folder + "/folder.tov");
    std::string wide;
    // The bound is inclusive, so this makes one element more than the limit: a limit of 4 would
    // give 5.
    for (size_t i = 0; i <= ::Tarnwick::FYXLibraryLimits::modeChannels; ++i) wide += "<C/>";
    std::string deep;
    // With TOVFILE and BOGUS around them, the innermost of these elements lies 302 levels deep,
    // inside a part that the patch has no use for.
    for (int i = 0; i < 300; ++i) deep += "<D>";
    for (int i = 0; i < 300; ++i) deep += "</D>";
    struct Case {
        std::string path;
        std::string error;
    } cases[] = {
        {folder + "/missing.tov", kDataIsEmpty},
        {folder + "/empty.tov", kParsing},
        {folder + "/noise.tov", kParsing},
        {folder + "/pipe.tov", kParsing},
        {folder + "/folder.tov", kParsing},
        {folder + "/big.tov",
         "xml " +
             std::to_string(XMLManagerException::sdk_EXCEPTION__PARSING_XML_EXCEPTION_TOO_LARGE)},
        {writeEnciphered("cut.tov", "<TOVFILE><PATCH><FIXTURES></TOVFILE>"), kParsing},
        {writeEnciphered("settings.tov", "<SETTINGS SDKVERSION=\"9\"><TOVFILE/></SETTINGS>"),
         kParsing},
        {writeEnciphered("deep.tov", "<TOVFILE><PATCH/><BOGUS>" + deep + "</BOGUS></TOVFILE>"),
         kParsing},
        // A library of the patch with a mode wider than any fixture type.
        {writeEnciphered("wide.tov", "<TOVFILE><PATCH><FIXTURES><FYXLIBRARY><FYXMODES><M>" + wide +
                                         "</M></FYXMODES></FYXLIBRARY><FIXTURE/>"
                                         "</FIXTURES></PATCH></TOVFILE>"),
         kParsing},
        // Files of another kind under the same root.
        {writeEnciphered("library.tov",
                         "<TOVFILE TYPE=\"FYXLIBRARY\" VERSION=\"3\"><FYXLIBRARY FYXNAME=\"RGB\"/>"
                         "</TOVFILE>"),
         kParsing},
        {writeEnciphered("project.tov",
                         "<TOVFILE VERSION=\"2\" TYPE=\"Tessaro\"><PATCH/><ORBTLAREAS/></TOVFILE>"),
         kParsing},
    };
    // All cases run against the one patch made at the start, so each must leave it whole for the
    // next.
    for (const auto& c : cases) {
        auto recorder = load(c.path);
        // The list must hold this single error and nothing else, so a load that reported the error
        // and then a result too would fail.
        EXPECT_EQ(recorder->calls, std::vector<std::string>{c.error + " 9"}) << c.path;
        EXPECT_EQ(Fixture::getFixtures(), before) << c.path;
        EXPECT_EQ(describePatch(), patch) << c.path;
    }
}

// Fixtures the patch cannot place are reported one by one and left out; what
// reads is loaded.
TEST_F(TovFileTest, BadFixturesAreSkippedAndReported) {
    auto fixture = [](const std::string& name, const std::string& address, const std::string& mode,
                      const std::string& universe = "0") {
        return "<FIXTURE NAME=\"" + name + "\" ADDRESS=\"" + address + "\" UNIVERS=\"" + universe +
               "\" INDEX=\"0\" FYXMODEINDEX=\"" + mode + "\"/>";
    };
    // Mode 0 has one channel and mode 1 has two, so Good, which asks for mode 1, must end up with
    // two. Mode 2, which NoMode asks for, does not exist.
    std::string library =
        "<FYXLIBRARY><FYXPROPERTIES FYXRDMFIXTURENAME=\"A\"/><FYXMODES><FYXMODE>" +
        channel(25, "Red") + "</FYXMODE><FYXMODE>" + channel(25, "Red") + channel(7, "Dim") +
        "</FYXMODE></FYXMODES></FYXLIBRARY>";
    // The fixtures differ from Good in one respect each. Early stands before any library;
    // Fraction, Space and ModeText hold text that is not a bare whole number. Huge does not fit a
    // signed 64-bit integer, while Beyond fits with 807 to spare and so reads as a number but lies
    // far outside any address. Ghost appears only in a group, never among the fixtures.
    std::string xml =
        "<TOVFILE><BOGUS><D/></BOGUS><PATCH><FIXTURES>" + fixture("Early", "1", "0") + library +
        fixture("Good", "5", "1") + fixture("NoMode", "6", "2") + fixture("Fraction", "12.0", "0") +
        fixture("Space", " 12", "0") + fixture("Huge", "99999999999999999999", "0") +
        fixture("Beyond", "9223372036854775000", "0") + fixture("Negative", "3", "0", "-1") +
        fixture("ModeText", "3", "1.0") +
        "<UNKNOWN/></FIXTURES></PATCH><FIXTUREGROUP><GROUP NAME=\"Nobody\">" +
        fixture("Ghost", "1", "0") + "</GROUP><GROUP NAME=\"Goods\">" + fixture("Good", "5", "1") +
        "</GROUP></FIXTUREGROUP><SETTINGS SDKVERSION=\"2.5\" TOVVERSION=\"x\"/>"
        "</TOVFILE>";
    // A full patch is in place first, so the single fixture and single group found afterwards also
    // show that the load replaced the old ones.
    makePatch();
    auto recorder = load(writeEnciphered("bad.tov", xml));
    // The errors come first and the result last, all with the tag of the one request. The texts
    // carry no fixture name, so only their number and order are checked.
    std::vector<std::string> expected(7, kParsing + " 9");
    expected.push_back("loaded 9");
    EXPECT_EQ(recorder->calls, expected);
    auto fixtures = Fixture::getFixtures();
    ASSERT_EQ(fixtures.size(), 1u);
    EXPECT_EQ(fixtures[0]->getName(), "Good");
    EXPECT_EQ(fixtures[0]->getAddress(), 5);
    EXPECT_EQ(fixtures[0]->getListChannel().size(), 2u);
    auto groups = FixtureGroup::getListGroup();
    // Nobody is gone because its one member is not in the patch; Goods stays because Good was
    // loaded.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->getName(), "Goods");
    // The version written as "x" is not a number and comes back as 1.0.
    EXPECT_EQ(recorder->versions, (std::vector<double>{2.5, 1.0}));
}

TEST_F(TovFileTest, AFailedWriteIsReported) {
    makePatch();
    // An ordinary file stands where the path needs a folder, so opening the target fails whatever
    // rights the test runs with.
    std::ofstream(folder + "/plain-file");
    EXPECT_EQ(
        save(folder + "/plain-file/patch.tov", element("<SETTINGS/>")),
        std::vector<std::string>{
            "crypto " +
            std::to_string(CryptographerException::sdk_EXCEPTION__CRYPTO__IO_EXCEPTION) + " 7"});
    // Settings nested too deep to write are refused, and nothing is written.
    std::string deep;
    // Each round wraps the text once more, giving 600 levels inside the settings element.
    for (int i = 0; i < 600; ++i) deep = "<D>" + deep + "</D>";
    EXPECT_EQ(save(folder + "/deep.tov", element("<SETTINGS>" + deep + "</SETTINGS>")),
              std::vector<std::string>{kParsing + " 7"});
    // The refusal has to come before the target is opened, or an empty file would be left behind.
    EXPECT_FALSE(std::filesystem::exists(folder + "/deep.tov"));
}

// Loads and saves from several threads at once run one after the other:
// no request's calls overlap another's, every result finds the whole patch,
// and every saved file holds it.
TEST_F(TovFileTest, ConcurrencyPatchRequestsRunOneAtATime) {
    makePatch();
    const std::string original = folder + "/original.tov";
    ASSERT_EQ(save(original, element("<SETTINGS A=\"1\"/>")), std::vector<std::string>{"saved 7"});
    // Every request below loads or saves this same patch with the same settings, so the outcome
    // does not depend on the order in which they run.
    const std::string patch = describePatch();
    std::vector<std::shared_ptr<Recorder>> recorders;
    // Guards only the list of recorders. The requests are made outside it, so the threads really
    // do compete.
    std::mutex mutex;
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        // The thread number is captured by value because the loop variable moves on; the rest is
        // by reference and outlives the threads, which are joined below. Three threads with three
        // rounds of two requests make 18.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                auto loading = std::make_shared<Recorder>(true);
                auto saving = std::make_shared<Recorder>(true);
                TovFile::loadTovFile(std::make_shared<File>(original), loading, t);
                // Each thread has a copy file of its own and writes it anew in every round, so the
                // last complete save is what stays.
                TovFile::saveTovFile(
                    std::make_shared<File>(folder + "/copy" + std::to_string(t) + ".tov"), saving,
                    t, element("<SETTINGS A=\"1\"/>"));
                std::lock_guard<std::mutex> lock(mutex);
                recorders.push_back(loading);
                recorders.push_back(saving);
            }
        });
    }
    // Joining shows only that all requests were handed in. Their results are awaited one recorder
    // at a time in the next loop.
    for (auto& thread : threads) thread.join();
    for (auto& recorder : recorders) {
        auto calls = recorder->wait();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(calls[0].starts_with("loaded") || calls[0].starts_with("saved")) << calls[0];
        if (calls[0].starts_with("loaded")) {
            // A load that ran while another was rebuilding the patch could find fewer than the
            // four fixtures here.
            EXPECT_EQ(recorder->fixturesDuringResult, 4);
        }
    }
    // Read only after every recorder has been waited for. A result is recorded after its pause
    // ends, so by now no slow call can still raise the flag.
    EXPECT_FALSE(Recorder::s_overlapped);
    for (int t = 0; t < 3; ++t) {
        auto recorder = load(folder + "/copy" + std::to_string(t) + ".tov");
        EXPECT_EQ(recorder->calls, std::vector<std::string>{"loaded 9"});
        EXPECT_EQ(describePatch(), patch);
    }
}
