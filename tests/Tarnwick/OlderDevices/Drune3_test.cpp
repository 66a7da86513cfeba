/*
 * Drives Drune3 end to end: its watchdog, listeners, login, downloads, show map and remote
 * commands, plus the settings that supply the login key. Most tests use a device that never opens
 * a socket: they set isConnected by hand and feed replies through didReadData on the main queue,
 * so worker, queue and disk behaviour can be checked without a network. The namespace tests start
 * this same binary again as a child, which logs in to an emulated controller; parent and child
 * share only environment variables, folders, the emulator's log and the exit code. Documents
 * folder, firmware version, debug sink and key prefix are process-wide settings, so tests that
 * redirect a folder put it back before they delete it. Devices must stop their worker before their
 * folder goes.
 */
#include "Tarnwick/Drune3.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "../../support/ChildTest.h"
#include "../../support/FullDisk.h"
#include "../../support/RefusedThreads.h"
#include "../../support/ScopedTempFolder.h"
#include "OlderDeviceNamespace.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Folders.h"
#include "RewiringListener.h"
#include "Tarnwick/Drune3ShowMapParser.h"
#include "Tarnwick/OlderDeviceSettings.h"
#include "Tarnwick/Tarnwick.h"

using namespace OlderDeviceTest;
using namespace Tarnwick;
namespace fs = std::filesystem;

namespace {

// Turns each callback into one line of text, so a test can compare both the kind and the order of
// what was told. One object can serve as device delegate and show map listener at once, which puts
// both kinds of event into a single sequence.
class Events : public Drune3Delegate, public Drune3XmlLoaderDelegate {
public:
    // The category name is part of the text, so an error of the same number from another category
    // does not match: errno values come out as "error generic 28", the watchdog's own as "error
    // connectionStoped 32".
    void onError(std::error_code error) override {
        add("error " + std::string(error.category().name()) + " " + std::to_string(error.value()));
    }
    void onConnected(bool value) override { add(value ? "connected true" : "connected false"); }
    void onReconnected() override { add("reconnected"); }
    void onConnectionLost() override { add("lost"); }
    void onPasswordRequired() override { add("password"); }
    // Only the scene number is kept; the request is passed by reference and not held after the
    // call.
    void onRequest(const Drune3Request& request) override {
        add("status " + std::to_string(request.sceneNr));
    }
    void onXmlLoaded() override { add("xml"); }
    // Callbacks can arrive on another thread than the one that waits, so the record is changed
    // under the lock and every waiter is woken to look again.
    void add(const std::string& event) {
        std::lock_guard lock(mutex);
        events.push_back(event);
        changed.notify_all();
    }
    // Searches the whole record, so an event that came before the call counts at once. It cannot
    // be used to wait for a second occurrence of the same text. Returns false when the time runs
    // out.
    bool waitFor(const std::string& event, int seconds = 8) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(seconds), [&] {
            return std::find(events.begin(), events.end(), event) != events.end();
        });
    }
    // Returns a copy taken under the lock, so the caller can compare it at leisure while further
    // events are added.
    std::vector<std::string> all() {
        std::lock_guard lock(mutex);
        return events;
    }
    std::mutex mutex;
    std::condition_variable changed;
    // Guarded by mutex. A test that reads it directly has to hold the lock itself, and must not
    // call all() or add() while it does, since the mutex is not recursive.
    std::vector<std::string> events;
};

// Names the variable through which the parent test hands the documents folder to its child
// process.
const char* const documentsVariable = "TARNWICK_OLDER_DOCUMENTS";
// The emulator gets the same text in hex on its command line; login succeeds only when both sides
// build the digest from the same prefix.
const std::string testPrefix = "tests-own-key15";  // generated for the tests, 15 characters

}  // namespace

// Time moves only when the test advances the manual clock, so fifty seconds of silence pass in a
// moment and each ten-second step can be looked at alone.
TEST(OlderDeviceDrune3, WatchdogReportsSilenceAt10sAndGivesUpAt50s) {
    installMainQueue();
    auto clock = std::make_shared<Platform::ManualTimerClock>();
    auto device = Drune3::make("Hall", "10.0.0.9");
    auto events = std::make_shared<Events>();
    device->delegate = events;
    device->setWatchdogClock(clock);
    // The connected state is set by hand, with no socket behind it, and the first check starts the
    // watchdog. Both run on the main queue, where the device does its work.
    Platform::DispatchQueue::main()->sync([&] {
        device->isConnected = true;
        device->checkReceiveData();
    });
    // Advances one watchdog period and then checks the total number of events so far, not the
    // number added. An empty `expected` means that only the total matters. The ASSERT leaves this
    // lambda only, so later steps still run after a failure.
    auto step = [&](const std::string& expected, std::size_t count) {
        clock->advance(std::chrono::seconds(10));
        // Waits up to 20 s of real time (2000 times 10 ms) for the event to arrive; when the count
        // is already reached, as in the silent steps, the loop ends at once.
        for (int i = 0; i < 2000 && events->all().size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The short sleep and the empty block give a surplus event time to arrive: sync returns
        // only after its block has run behind those already queued. Without them a silent step
        // would pass before a wrong event could show.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Platform::DispatchQueue::main()->sync([] {});
        const auto all = events->all();
        ASSERT_EQ(all.size(), count);
        if (!expected.empty()) {
            EXPECT_EQ(all.back(), expected);
        }
    };
    step("lost", 1);                          // 10 s
    // The total stays at 1 through these three steps: "lost" is told once, and the silent periods
    // after it only raise the counter.
    for (int i = 0; i < 3; ++i) step("", 1);  // 20, 30, 40 s: counting
    std::int64_t counter = 0;
    // Read on the main queue, so the read does not race with the watchdog's own change of the
    // counter.
    Platform::DispatchQueue::main()->sync([&] { counter = device->reconnectionCounter; });
    EXPECT_EQ(counter, 3);
    step("error connectionStoped 32", 2);  // 50 s
    EXPECT_FALSE(clock->nextWake());       // stopped: nothing scheduled
}

namespace {

// Passes itself as the template argument so that the shared base can create more listeners of this
// type. Only the two callbacks that the cases provoke are recorded.
class Rewiring : public RewiringListener<Rewiring, Drune3, Drune3Delegate> {
public:
    using RewiringListener::RewiringListener;
    void onError(std::error_code) override { told("error"); }
    void onConnectionLost() override { told("lost"); }
};

}  // namespace

// Listeners changed from inside a listener: the telling goes on with those there when it
// began, the main listener let go of included.
TEST(OlderDeviceDrune3, ListenersChangedWhileToldTakeEffectOnTheNextTelling) {
    installMainQueue();
    struct Case {
        const char* what;
        // Runs on the main queue and has to provoke the telling before it returns, since `heard`
        // is compared directly afterwards.
        std::function<void(Drune3&)> tell;
        std::vector<std::string> heard;
    };
    // The two cases reach different audiences: a disconnect is told to the main listener first and
    // then to the listed one, while silence is told to the main listener alone.
    const Case cases[] = {
        {"a lost connection",
         [](Drune3& d) { d.didDisconnect(std::make_error_code(std::errc::connection_reset)); },
         {"main error", "listed error"}},
        {"silence",
         [](Drune3& d) {
             // Connected with nothing received since the last check is the state that makes
             // checkReceiveData report the loss at once, so this case needs no advance of the
             // clock.
             d.isConnected = true;
             d.recievedData = false;
             d.checkReceiveData();
         },
         {"main lost"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> heard;
        auto device = Drune3::make("Hall", "10.0.0.9");
        // A manual clock that nobody advances keeps the watchdog from adding events of its own
        // during the case.
        device->setWatchdogClock(std::make_shared<Platform::ManualTimerClock>());
        // Both listeners write to the same `heard`, so its order is the order of telling. The name
        // given here is the first word of each entry.
        device->delegate = std::make_shared<Rewiring>(device, heard, "main");
        device->delegates = {std::make_shared<Rewiring>(device, heard, "listed")};
        Platform::DispatchQueue::main()->sync([&] { c.tell(*device); });
        EXPECT_EQ(heard, c.heard);
        // The main listener was let go of during the telling, yet its entry stands in `heard`: the
        // device must hold its own reference to a listener while calling it.
        EXPECT_EQ(device->delegate, nullptr);
    }
    // The second part has no main listener and follows the list itself over two tellings.
    std::vector<std::string> heard;
    auto device = Drune3::make("Hall", "10.0.0.9");
    device->delegates = {std::make_shared<Rewiring>(device, heard, "listed")};
    const auto reset = std::make_error_code(std::errc::connection_reset);
    Platform::DispatchQueue::main()->sync([&] { device->didDisconnect(reset); });
    EXPECT_EQ(heard, std::vector<std::string>{"listed error"});
    // One listener told once has made the list nine long, but `heard` holds one entry: the eight
    // added during the telling were not told. The next expectations build on this number, hence
    // ASSERT.
    ASSERT_EQ(device->delegates.size(), 9u);
    heard.clear();
    Platform::DispatchQueue::main()->sync([&] { device->didDisconnect(reset); });
    EXPECT_EQ(heard.size(), 9u);
    // All nine are told this time, and the list grows by 8 times 8 = 64 to 73. Growth by 9 times 8
    // would mean that the listener which had already changed the list did so again.
    EXPECT_EQ(device->delegates.size(), 9u + 8u * 8u);
}

// A login's result may start the next attempt (another password asked for and tried), which
// replaces the handler being told; the handler keeps what it changed in itself.
TEST(OlderDeviceDrune3, ALoginResultMayStartTheNextAttempt) {
    OlderDeviceSettings::reset();  // no key prefix: each attempt fails at once
    auto device = Drune3::make("Hall", "10.0.0.9");
    std::vector<std::string> heard;
    // At 30 characters the text exceeds the in-place buffer of the common string implementations
    // and lives on the heap, so a handler destroyed while it runs would be reading freed memory
    // here.
    const std::string who = "first attempt, told as it ends";
    // `who` and `tries` are the handler's own copies, the rest are references. Trace: `tries` goes
    // from 0 to 1, the inner attempt fails at once and writes its line, then the outer handler
    // goes on with its own copies. This holds only if the device moves or copies the handler out
    // before calling it.
    device->checkAuthentification("one", [&, who, tries = 0](bool ok) mutable {
        if (++tries == 1)
            device->checkAuthentification("two", [&](bool again) {
                heard.push_back(std::string("second ") + (again ? "ok" : "failed"));
            });
        heard.push_back(who + " " + std::to_string(tries) + (ok ? " ok" : " failed"));
    });
    // The inner result comes first because the second attempt begins and ends inside the first
    // handler. The "1" shows that the outer handler ran once and that its changed counter survived
    // being replaced.
    EXPECT_EQ(heard, (std::vector<std::string>{"second failed",
                                               "first attempt, told as it ends 1 failed"}));
}

namespace {

// The show map's listener that lets go of itself when told, then still writes its record.
class LeavingLoader : public Drune3XmlLoaderDelegate {
public:
    // The device owns this listener through xmlDelegate, so the way back is a weak pointer; a
    // shared one would form a cycle and keep both alive.
    LeavingLoader(std::weak_ptr<Drune3> device, std::vector<std::string>& heard)
        : m_device(std::move(device)), m_heard(heard) {}
    void onXmlLoaded() override {
        // Drops the device's reference in the middle of the call. Unless the caller holds another
        // one, this object is destroyed here and the next line reads a dead member.
        if (auto device = m_device.lock()) device->xmlDelegate.reset();
        m_heard.push_back(m_record);
    }

private:
    std::weak_ptr<Drune3> m_device;
    std::vector<std::string>& m_heard;
    // A member rather than a literal at the point of use, so that writing the record really
    // touches the object after it has been let go of.
    std::string m_record = "show map loaded, told to a listener let go of";
};

}  // namespace

TEST(OlderDeviceDrune3, TheShowMapListenerMayLetGoOfItselfWhenTold) {
    ScopedTempFolder folder("drune3-map");
    const std::string map = folder.file("show_map.xml");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is parsed.
    std::ofstream(map) << "<show></show>";
    auto device = Drune3::make("Hall", "10.0.0.9");
    std::vector<std::string> heard;
    device->xmlDelegate = std::make_shared<LeavingLoader>(device, heard);
    // The listener is told inside this call, so the record can be compared without waiting.
    EXPECT_TRUE(device->parseXMLFile(map));
    EXPECT_EQ(heard, std::vector<std::string>{"show map loaded, told to a listener let go of"});
    EXPECT_EQ(device->xmlDelegate, nullptr);
}

// A loaded name becomes part of a path on this side, so empty names, dot names, separators and an
// embedded NUL are all refused. The explicit length 3 keeps the NUL in the string; without it the
// name would end after "a" and be an ordinary one.
TEST(OlderDeviceDrune3, LoadFileRefusesNamesOutsideTheShowFolder) {
    auto device = Drune3::make("Hall", "10.0.0.9");
    for (const std::string& name :
         std::vector<std::string>{"", ".", "..", "../x", "a/b", std::string("a\0b", 3)})
        EXPECT_FALSE(device->loadFile(name)) << name;
    // A refused name must leave no trace in the queue either, or the worker would ask for it
    // later.
    EXPECT_TRUE(device->fileToLoad().empty());
}

// The file is read as records 40 bytes apart with the name 14 bytes into each, and a name is
// shortened to the initials of its words: "Warm White" gives "WW", "Amber" gives "A".
TEST(OlderDeviceDrune3, ColourFileNamesStayInsideTheFile) {
    // The process id keeps test runs that go on at the same time out of each other's files.
    const std::string path =
        fs::temp_directory_path().string() + "/twold-colour-" + std::to_string(::getpid());
    // Each write replaces the whole file, and binary mode leaves the zero bytes as they are.
    auto write = [&](const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; };
    auto device = Drune3::make("Hall", "10.0.0.9");
    std::string one(46, '\0');
    one.replace(14, 10, "Warm White");
    write(one);
    device->parseColorFile(path);
    EXPECT_EQ(device->extraColorNames, std::vector<std::string>{"WW"});
    std::string two = one + std::string(40, '\0');
    // 54 is 14 + 40, the name of the second record; the file is now 86 bytes long.
    two.replace(54, 5, "Amber");
    write(two);
    device->parseColorFile(path);
    EXPECT_EQ(device->extraColorNames, (std::vector<std::string>{"WW", "A"}));
    // One byte short of a record. The names of the previous parse must go too, so a bad file
    // leaves an empty list and not an old one.
    write(std::string(39, 'x'));
    device->parseColorFile(path);
    EXPECT_TRUE(device->extraColorNames.empty());
    // With 40 bytes only 26 follow the start of the name, so reading has to stop at the end of the
    // data. The trailing space in "Lime " starts no second word and adds no initial.
    write(std::string(40, '\0').replace(14, 5, "Lime "));  // field cut by the end of the file
    device->parseColorFile(path);
    EXPECT_EQ(device->extraColorNames, std::vector<std::string>{"L"});
    fs::remove(path);
}

// The return value tells the cases apart: the number itself, 0 for a well-formed map whose
// timestamp is absent or not entirely digits, and -1 for XML that does not parse.
TEST(OlderDeviceDrune3, TimestampOfShowMapsAndExternalEntitiesLoadNothing) {
    const std::string folder =
        fs::temp_directory_path().string() + "/twold-xml-" + std::to_string(::getpid());
    fs::create_directories(folder);
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder + "/" + name) << text;
        return folder + "/" + name;
    };
    // The content is all digits, so if the entity were expanded the result would be a valid
    // timestamp of 12345 and could not be missed.
    const std::string secret = write("secret.txt", "12345");
    EXPECT_EQ(
        Drune3::getTimestamp(write("a.xml", "<show><timestamp>1700000000</timestamp></show>")),
        1700000000);
    EXPECT_EQ(Drune3::getTimestamp(write("b.xml", "<show><name>x</name></show>")), 0);
    // "12x" gives 0 and not 12: a number followed by other text does not count in part.
    EXPECT_EQ(Drune3::getTimestamp(write("c.xml", "<show><timestamp>12x</timestamp></show>")), 0);
    EXPECT_EQ(Drune3::getTimestamp(write("d.xml", "<show><timestamp>")), -1);
    const std::string entity =
        write("e.xml", "<?xml version=\"1.0\"?><!DOCTYPE show [<!ENTITY x SYSTEM \"file://" +
                           secret + "\">]><show><timestamp>&x;</timestamp></show>");
    // Where xmllint is installed it confirms that the document is well formed, so that the result
    // below comes from how the entity is treated and not from a slip in the XML.
    if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("xmllint --noout " + entity + " >/dev/null 2>&1").c_str()), 0);
    }
    // Only the leak is ruled out; whether the parser rejects the document or reads an empty
    // timestamp is left open.
    EXPECT_NE(Drune3::getTimestamp(entity), 12345);
    fs::remove_all(folder);
}

// Runs inside the test's namespace: log in to the emulated controller and
// download its show.
TEST(OlderDeviceInside, Drune3LoginAndDownload) {
    const char* part = std::getenv(insideVariable);
    // The prefix match accepts "drune3" alone or with a fault behind it. Without the variable, as
    // in an ordinary run of the whole suite, the test is skipped.
    if (!part || std::string(part).rfind("drune3", 0) != 0) GTEST_SKIP() << runInsideByItsParent;
    // Cuts the six characters of "drune3": "drune3-split" leaves "-split", and plain "drune3"
    // leaves an empty fault for the normal run.
    const std::string fault = std::string(part).substr(6);
    installMainQueue();
    // The folder, key prefix and firmware version have to be set before connect, because login and
    // downloads draw on them as soon as replies come in.
    Platform::Folders::setDocuments(std::getenv(documentsVariable));
    OlderDeviceSettings::setLoginKeyPrefix(testPrefix);
    Drune3Protocol::setFirmwareVersionStatic(2.0f);
    auto events = std::make_shared<Events>();
    auto device = Drune3::make("Hall", "10.77.0.2");
    // The serial number names the show's folder below the documents folder, so the parent looks
    // for the files under "4242".
    device->setSerial(4242);
    device->setFirmwareVersion(2.01f);
    device->delegate = events;
    device->xmlDelegate = events;
    Platform::DispatchQueue::main()->sync([&] { device->connect(); });
    if (fault == "-bad-id") {
        // Replies of another identifier are dropped: no prompt, no download.
        EXPECT_FALSE(events->waitFor("password", 2));
        Platform::DispatchQueue::main()->sync([&] { device->disconnect(); });
        return;
    }
    ASSERT_TRUE(events->waitFor("password"));
    // Shared with the handler, which may outlive this scope if the wait below times out.
    auto login = std::make_shared<std::promise<bool>>();
    auto result = login->get_future();
    Platform::DispatchQueue::main()->sync([&] {
        // The handler may be told more than once, and a second set_value would throw, so only the
        // first result is passed on.
        device->checkAuthentification("s3cret", [login, done = false](bool ok) mutable {
            if (!done) login->set_value(ok);
            done = true;
        });
    });
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(result.get());
    EXPECT_FALSE(device->hasPassword());
    // Only the normal run and the split one can finish the download. With the other faults there
    // is no event to wait for, so the child just stays connected for a while.
    if (fault.empty() || fault == "-split") {
        EXPECT_TRUE(events->waitFor("xml"));
        // The map's listener is told while other files may still be queued, so the queue gets up
        // to 5 s (100 times 50 ms) to run empty.
        for (int i = 0; i < 100 && !device->fileToLoad().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(device->fileToLoad().empty());
        // Remote commands on the same connection, each framed whole by the controller.
        device->triggerColorVal = 0x11223344;
        Platform::DispatchQueue::main()->sync([&] {
            device->triggerSceneNumber(4, 2);
            device->pushButtonPageNext();
        });
        // Not closed before the emulator has heard both.
        const char* const log = std::getenv(emulatorLogVariable);
        ASSERT_NE(log, nullptr);
        // These are the datagrams the two calls above should produce. Scene 4 with 2 is sent as
        // 105, and the colour is the value stored in triggerColorVal beforehand.
        for (const Bytes& sent : {Drune3Protocol::trigger(105, 0, 1, 0, 0, 0x11223344),
                                  Drune3Protocol::simulation(0, 2, 1, true)})
            EXPECT_TRUE(waitForText(log, "tcp " + hex(sent) + "\n", 20000));
    } else {
        // Gives the faulty chunk time to arrive and be handled; the parent then checks that
        // nothing was written.
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    Platform::DispatchQueue::main()->sync([&] { device->disconnect(); });
    // Checked directly after disconnect, without polling, because disconnect returns only once the
    // worker has ended.
    EXPECT_FALSE(device->workerRunning());
}

class OlderDeviceDrune3Namespace : public ::testing::Test {
protected:
    // The first skip keeps a child process from starting namespaces of its own; the second covers
    // machines that cannot provide them. Skipping in SetUp also keeps the test body from running.
    void SetUp() override {
        if (std::getenv(insideVariable)) GTEST_SKIP() << runOutsideOnly;
        const std::string reason = OlderDeviceNamespaces::unavailableReason();
        if (!reason.empty()) GTEST_SKIP() << reason;
        ns = std::make_unique<OlderDeviceNamespaces>();
        ASSERT_TRUE(ns->ready());
        files = ns->folder + "/controller";
        documents = ns->folder + "/documents";
        fs::create_directories(files);
        fs::create_directories(documents);
        showMap = "<show><timestamp>42</timestamp>";
        // Pads the map to at least 1300 bytes, more than two 512-byte chunks, so the download has
        // to join several replies in the right order.
        for (int i = 0; showMap.size() < 1300; ++i)
            showMap += "<page id=\"" + std::to_string(i) + "\"/>";
        showMap += "</show>";
        std::ofstream(files + "/show_map.xml") << showMap;
        // One 40-byte record and six bytes more, with the name at offset 14 as parseColorFile
        // expects it.
        std::string colour(46, '\0');
        colour.replace(14, 10, "Warm White");
        std::ofstream(files + "/color.sdp2", std::ios::binary) << colour;
    }

    // The emulator's log; the child's exit code in `exitCode`.
    std::string run(const std::string& fault) {
        // These values must agree with what the child sets: firmware 201 with version 2.01, and
        // the same password and key prefix.
        std::vector<std::string> arguments = {"--firmware", "201",          "--password",
                                              "s3cret",     "--prefix-hex", hex(bytes(testPrefix)),
                                              "--files",    files};
        if (!fault.empty()) {
            arguments.push_back("--fault");
            // Faults carry a leading dash so that they can be appended to "drune3"; the emulator
            // takes them without it.
            arguments.push_back(fault.substr(1));
        }
        ::setenv(documentsVariable, documents.c_str(), 1);
        // The second argument is the text the child takes apart to learn its fault, and the third
        // is the filter that picks the child's test. The documents variable is set before this, so
        // the child inherits it.
        const EmulatorRun result =
            runWithEmulator(*ns, "drune3" + fault, "OlderDeviceInside.Drune3*", arguments);
        exitCode = result.exitCode;
        return result.log;
    }

    // Every file below the documents folder, relative to the test folder.
    std::vector<std::string> written() const {
        // Walks everything below ns->folder, so the controller's files are listed next to the
        // documents. Sorted because directory iteration has no defined order.
        std::vector<std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(ns->folder))
            if (entry.is_regular_file())
                out.push_back(fs::relative(entry.path(), ns->folder).string());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::unique_ptr<OlderDeviceNamespaces> ns;
    std::string files, documents, showMap;
    // Starts at -1 so that a run that never took place cannot pass for a clean exit.
    int exitCode = -1;
};

// Runs once with whole replies and once with the emulator's split fault; both must give the same
// files and the same log entries.
TEST_F(OlderDeviceDrune3Namespace, LogsInWithHmacAndDownloadsTheShow) {
    for (const std::string fault : {"", "-split"}) {
        SCOPED_TRACE(fault);
        // Emptied before each run, or the second could pass on the files left by the first.
        fs::remove_all(documents);
        fs::create_directories(documents);
        const std::string log = run(fault);
        EXPECT_EQ(exitCode, 0) << log;
        if (exitCode != 0) std::cerr << log;
        EXPECT_NE(log.find("login ok"), std::string::npos) << log;
        // The content is compared with the map the emulator served, so a chunk that is missing,
        // doubled or out of order shows.
        EXPECT_EQ(readFile(documents + "/4242/show_map.xml"), showMap);
        EXPECT_EQ(readFile(documents + "/4242/color.sdp2").size(), 46u);
        // The log never shows the password.
        EXPECT_EQ(log.find(hex(bytes("s3cret"))), std::string::npos);
        // The 24-byte trigger and the 14-byte simulation arrive as they were sent.
        const std::string trigger = hex(Drune3Protocol::trigger(105, 0, 1, 0, 0, 0x11223344));
        const std::string simulation = hex(Drune3Protocol::simulation(0, 2, 1, true));
        // The "tcp " in front and the line end behind pin the entry to exactly these bytes; two
        // datagrams logged as one would not match.
        EXPECT_NE(log.find("tcp " + trigger + "\n"), std::string::npos) << log;
        EXPECT_NE(log.find("tcp " + simulation + "\n"), std::string::npos) << log;
    }
}

// With each fault the child must still end cleanly: bad data is dropped without upsetting the
// device, and nothing reaches the disk.
TEST_F(OlderDeviceDrune3Namespace, ForeignChunksAndLengthsPastTheDataWriteNothing) {
    for (const std::string fault : {"-chunk-dotdot", "-chunk-past", "-bad-id"}) {
        SCOPED_TRACE(fault);
        fs::remove_all(documents);
        fs::create_directories(documents);
        const std::string log = run(fault);
        EXPECT_EQ(exitCode, 0) << log;
        // These checks climb from the download folder: x in temp itself, one step up in 4242, two
        // up in documents and three up in the test folder, wherever a name with ".." might land.
        EXPECT_FALSE(fs::exists(ns->folder + "/x"));
        EXPECT_FALSE(fs::exists(documents + "/x"));
        EXPECT_FALSE(fs::exists(documents + "/4242/x"));
        // The map must not be put in place either, as a download that went wrong may not count as
        // finished.
        EXPECT_FALSE(fs::exists(documents + "/4242/show_map.xml"));
        EXPECT_FALSE(fs::exists(documents + "/4242/temp/x"));
    }
}

// A device's downloads, run by its worker, into a documents folder of the test's own.
class OlderDeviceConcurrency : public ::testing::Test {
protected:
    // The main queue and the documents folder have to be in place before a test makes a device,
    // because its worker uses both.
    void SetUp() override {
        installMainQueue();
        fs::create_directories(documents);
        Platform::Folders::setDocuments(documents);
    }
    void TearDown() override {
        // Put back before the folder is deleted, so that nothing later in the process is pointed
        // at a removed folder.
        Platform::Folders::setDocuments("");
        fs::remove_all(documents);
    }
    const std::string documents =
        fs::temp_directory_path().string() + "/twold-docs-" + std::to_string(::getpid());
};
TEST_F(OlderDeviceConcurrency, DownloadWorkerEndsOnDisconnectAndDestruction) {
    {
        // Lives in an inner block so that its destructor, which has to join the worker, runs
        // before the folder is checked and removed.
        auto device = Drune3::make("Hall", "10.0.0.9");  // never connected: nothing is sent
        device->setSerial(7);
        // The first accepted file starts the worker; there is none before that.
        ASSERT_TRUE(device->loadFile("show_map.xml"));
        EXPECT_TRUE(device->workerRunning());
        // The worker takes up the file on its own thread, so the test polls for up to 1 s before
        // it checks.
        for (int i = 0; i < 100 && !device->isReadingFile(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(device->isReadingFile());
        Platform::DispatchQueue::main()->sync([&] { device->disconnect(); });
        EXPECT_FALSE(device->workerRunning());
        // The queue holds the controller's path, so "Show1/" has been put in front of the plain
        // name.
        EXPECT_EQ(device->fileToLoad(),
                  std::vector<std::string>{"Show1/show_map.xml"});  // kept for later
        // Asking for another file after a disconnect must start a fresh worker, even though an
        // earlier one has ended.
        ASSERT_TRUE(device->loadFile("Scene_1.bmp"));
        EXPECT_TRUE(device->workerRunning());
    }  // destroyed with its worker running: joined, not left behind
    EXPECT_TRUE(fs::is_directory(documents + "/7"));
}

// The child: a download asked while the system makes no thread, then once it makes them again.
TEST_F(OlderDeviceConcurrency, ChildAsksADownloadWhileNoThreadCanBeMade) {
    if (!std::getenv("TARNWICK_DOWNLOAD_NO_THREAD_CHILD")) GTEST_SKIP() << "run by the parent";
    auto events = std::make_shared<Events>();
    auto device = Drune3::make("Hall", "10.0.0.9");  // never connected: nothing is sent
    device->setSerial(9);
    device->delegate = events;
    // Made after the device and its listener, so that the worker is the thread that gets refused.
    RefusedThreads refused;
    // If the refusal did not take hold, the expectations below would say nothing about it.
    ASSERT_TRUE(refused.active());
    EXPECT_FALSE(device->loadFile("show_map.xml"));
    EXPECT_FALSE(device->workerRunning());
    EXPECT_TRUE(device->fileToLoad().empty());
    // EAGAIN is what thread creation reports when the system has no room for another. The
    // comparison with a one-entry list also shows that the failure is told once.
    EXPECT_EQ(events->all(), std::vector<std::string>{"error generic " + std::to_string(EAGAIN)});
    refused.restore();
    ASSERT_TRUE(device->loadFile("show_map.xml"));
    EXPECT_TRUE(device->workerRunning());
    // One entry and not two: the refused request left nothing behind.
    EXPECT_EQ(device->fileToLoad(), std::vector<std::string>{"Show1/show_map.xml"});
}

// A download whose worker the system refuses (memory or the thread limit run out) fails with the
// system's reason and leaves nothing queued, and the next one starts it: the refusal escaped the
// call, and the worker was taken as running, so no download ever started again.
TEST_F(OlderDeviceConcurrency, ADownloadWhoseWorkerIsRefusedFailsAndALaterOneStartsIt) {
    // The parent names the child test in full and sets the variable that lets it past its skip; in
    // an ordinary run the child test does nothing.
    const int status =
        ChildTest::run("OlderDeviceConcurrency.ChildAsksADownloadWhileNoThreadCanBeMade",
                       "TARNWICK_DOWNLOAD_NO_THREAD_CHILD");
    EXPECT_TRUE(ChildTest::exitedCleanly(status)) << "status " << status;
}

// A show map names the pictures to download: a forged one naming more than the list holds
// queues as many as it holds, and the rest are not asked for.
TEST_F(OlderDeviceConcurrency, AShowMapNamingMorePicturesThanTheListHoldsFillsItOnly) {
    {
        auto device = Drune3::make("Hall", "10.0.0.9");  // never connected: nothing is sent
        device->setSerial(8);
        // A hundred more than fit, so the limit is crossed while the map is being read.
        const std::size_t named = Drune3::maxFilesToLoad + 100;
        std::string map = "<show><Scenes>";
        for (std::size_t i = 0; i < named; ++i)
            map += "<item index=\"" + std::to_string(i) +
                   "\"><Scene name=\"s\" hasPicture=\"yes\"/></item>";
        map += "</Scenes></show>";
        const std::string path = documents + "/map.xml";
        std::ofstream(path) << map;
        ASSERT_TRUE(device->parseXMLFile(path));
        // The result is kept in a local variable, so size, front and back are all checked on the
        // same state of the queue.
        const auto queued = device->fileToLoad();
        ASSERT_EQ(queued.size(), Drune3::maxFilesToLoad);
        EXPECT_EQ(queued.front(), "Show1/Scene_0.bmp");
        // Indexes run from 0, so the last one held is the maximum less one. The first pictures in
        // document order stay, and none of them is pushed out by a later one.
        EXPECT_EQ(queued.back(),
                  "Show1/Scene_" + std::to_string(Drune3::maxFilesToLoad - 1) + ".bmp");
        EXPECT_FALSE(device->loadFile("color.sdp2"));
        // A name that is already queued needs no new place, so it is accepted while a new name is
        // refused.
        EXPECT_TRUE(device->loadFile("Scene_0.bmp"));  // queued already
    }
}

namespace {

// A device of the narrow layout without login, never connected (nothing is sent), told it is
// and reading Scene_1.bmp.
std::shared_ptr<Drune3> readingSceneOne(const std::shared_ptr<Events>& events) {
    auto device = Drune3::make("Hall", "10.0.0.9");
    device->setSerial(8);
    // Below 2.0 the opcode is one byte wide, which is the form fileChunk builds. With a version
    // from 2.0 on the same bytes would be read at shifted offsets.
    device->setFirmwareVersion(1.5f);
    device->delegate = events;
    device->isConnected = true;
    // Waits up to 2 s for the worker to take up the file and returns the device either way, so
    // callers assert isReadingFile first. Chunks are only taken while their file is being read.
    if (device->loadFile("Scene_1.bmp"))
        for (int i = 0; i < 200 && !device->isReadingFile(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return device;
}

// A chunk of 512 bytes of the controller's file; `more` 0 ends the file.
Bytes fileChunk(const std::string& name, uint8_t more) {
    Bytes field = bytes("Show1/" + name);
    // The path field is always 32 bytes, filled up with zeros; the fields behind it are found by
    // offset.
    field.resize(32, 0);
    // Layout: 8 bytes of identifier, opcode 32, 32 of path, `more`, the length low byte first (00
    // 02 is 512), then the data, 556 bytes in all. With `more` 0 the data is still there but is
    // not written to the file: the reply only marks the end.
    return bytes("Drune_3A") + Bytes{32} + field + Bytes{more, 0x00, 0x02} + Bytes(512, 0x5A);
}

Bytes sceneOneChunk(uint8_t more) { return fileChunk("Scene_1.bmp", more); }

// The documents folder of a download test, with the debug lines kept quiet; all put back
// after.
struct DownloadFolder {
    // Declare this before the device in a test: locals are destroyed in reverse order, so the
    // device and its worker are gone before the folder is.
    explicit DownloadFolder(const std::string& tag)
        : path(fs::temp_directory_path().string() + "/twold-" + tag + "-" +
               std::to_string(::getpid())) {
        installMainQueue();
        fs::create_directories(path);
        Platform::Folders::setDocuments(path);
        ::Tarnwick::Tarnwick::setDebugSink(nullptr);
    }
    ~DownloadFolder() {
        ::Tarnwick::Tarnwick::setDebugSink(::Tarnwick::Tarnwick::standardOutput());
        Platform::Folders::setDocuments("");
        fs::remove_all(path);
    }
    // Initialised before the constructor body runs, which uses it to create the folder and set it
    // as the documents folder.
    const std::string path;
};

}  // namespace

// A controller that keeps sending chunks of one file is stopped past 16 MiB: the temporary
// file goes, the file leaves the queue (asking again would fill the disk again) and the
// listeners hear "file too large". Replies are fed as the socket hands them over.
TEST(OlderDeviceDrune3, DownloadStopsPastSixteenMebibytes) {
    const DownloadFolder folder("big");
    const std::string& documents = folder.path;
    {
        auto events = std::make_shared<Events>();
        auto device = readingSceneOne(events);
        ASSERT_TRUE(device->isReadingFile());
        // Opcode 32 (one byte), the path field, more = 1, 512 bytes.
        Bytes chunk = bytes("Drune_3A") + Bytes{32};
        Bytes field = bytes("Show1/Scene_1.bmp");
        field.resize(32, 0);
        chunk = chunk + field + Bytes{1, 0x00, 0x02} + Bytes(512, 0x5A);
        // Chunks gather in "temp" below the device's folder, and the file moves up one level only
        // when it is complete.
        const std::string temp = documents + "/8/temp/Scene_1.bmp";
        // 16 MiB in pieces of 512 bytes makes 32768 chunks, so the loop below ends exactly on the
        // limit.
        const size_t whole = size_t(Drune3::maxDownloadFileSize / 512);
        Platform::DispatchQueue::main()->sync([&] {
            for (size_t i = 0; i < whole; ++i) device->didReadData(chunk, 0);
        });
        // The limit itself is still allowed: a file of exactly this size raises no error, and only
        // the next chunk goes past it.
        EXPECT_EQ(fs::file_size(temp), Drune3::maxDownloadFileSize) << "16 MiB are taken";
        {
            // The record is read directly here, so the test takes its lock.
            std::lock_guard lock(events->mutex);
            EXPECT_TRUE(events->events.empty());
        }
        Platform::DispatchQueue::main()->sync([&] { device->didReadData(chunk, 0); });
        EXPECT_FALSE(fs::exists(temp));
        // A stopped download must not reach the show's folder, where a cut picture would count as
        // loaded.
        EXPECT_FALSE(fs::exists(documents + "/8/Scene_1.bmp"));
        EXPECT_TRUE(device->fileToLoad().empty());
        EXPECT_FALSE(device->isReadingFile());
        EXPECT_TRUE(
            events->waitFor("error generic " + std::to_string(int(std::errc::file_too_large))));
        Platform::DispatchQueue::main()->sync([&] { device->disconnect(); });
    }
}

// A download that cannot be kept (its folder a link, never written through; a folder where the
// file goes) stops as one the disk cannot take: it leaves the queue and the listeners hear
// why, rather than the queue waiting for good or the file counting as loaded.
TEST(OlderDeviceDrune3, ADownloadThatCannotBeKeptStopsAndIsTold) {
    installMainQueue();
    const std::string documents =
        fs::temp_directory_path().string() + "/twold-kept-" + std::to_string(::getpid());
    ::Tarnwick::Tarnwick::setDebugSink(nullptr);
    // ELOOP is the answer when the download folder turns out to be a symbolic link, EISDIR when a
    // directory stands where the finished file should go.
    const std::vector<std::pair<std::string, int>> cases = {{"temp", ELOOP},
                                                            {"Scene_1.bmp", EISDIR}};
    for (const auto& [entry, code] : cases) {
        SCOPED_TRACE(entry);
        fs::create_directories(documents + "/8");
        // Puts exactly one entry behind the link, so the count below shows whether anything was
        // written through it.
        fs::create_directories(documents + "/elsewhere/inside");
        if (entry == "temp")
            fs::create_directory_symlink(documents + "/elsewhere", documents + "/8/temp");
        else
            fs::create_directories(documents + "/8/Scene_1.bmp/inside");
        Platform::Folders::setDocuments(documents);
        auto events = std::make_shared<Events>();
        auto device = readingSceneOne(events);
        ASSERT_TRUE(device->isReadingFile());
        // The first chunk carries data and the second ends the file, so the target is reached even
        // where only the final move can fail. If the download has stopped already, the second one
        // must do no harm.
        for (uint8_t more : {1, 0})
            Platform::DispatchQueue::main()->sync(
                [&] { device->didReadData(sceneOneChunk(more), 0); });
        EXPECT_TRUE(events->waitFor("error generic " + std::to_string(code)));
        EXPECT_TRUE(device->fileToLoad().empty());
        EXPECT_FALSE(device->isReadingFile());
        // Nothing is left in the download folder, nor written through the link.
        if (entry != "temp") {
            // Only checked in the other case, because here "temp" itself would be the link, with
            // "inside" behind it.
            EXPECT_TRUE(fs::is_empty(documents + "/8/temp"));
        }
        // Still the one entry made above.
        EXPECT_EQ(std::distance(fs::directory_iterator(documents + "/elsewhere"), {}), 1);
        // The worker is stopped before its folder is removed; the device itself lives on to the
        // end of the loop's body.
        Platform::DispatchQueue::main()->sync([&] { device->disconnect(); });
        Platform::Folders::setDocuments("");
        fs::remove_all(documents);
    }
    ::Tarnwick::Tarnwick::setDebugSink(::Tarnwick::Tarnwick::standardOutput());
}

// A chunk the disk cannot take stops the download as one too large does: the temporary file
// goes, the file leaves the queue, nothing cut stands in the show's folder (a picture found
// there would count as loaded), and the listeners hear why. A file downloaded whole is put in
// place whole.
TEST(OlderDeviceDrune3, AChunkTheDiskCannotTakeStopsTheDownload) {
    // A disk of 1 MiB that the test can fill and free again. Declared first, so it outlives the
    // device that writes to it.
    FullDisk disk(1 << 20);
    SKIP_WITHOUT_FULL_DISK(disk);
    installMainQueue();
    Platform::Folders::setDocuments(disk.path());
    ::Tarnwick::Tarnwick::setDebugSink(nullptr);
    {
        auto events = std::make_shared<Events>();
        auto device = readingSceneOne(events);
        ASSERT_TRUE(device->isReadingFile());
        const auto chunk = sceneOneChunk;
        // Filled only after the download has begun, so it is the write of the chunk that fails and
        // not the creation of the folders.
        disk.fill();
        Platform::DispatchQueue::main()->sync([&] { device->didReadData(chunk(1), 0); });
        EXPECT_TRUE(events->waitFor("error generic " + std::to_string(ENOSPC)));
        EXPECT_TRUE(device->fileToLoad().empty());
        EXPECT_FALSE(device->isReadingFile());
        EXPECT_EQ(disk.names(disk.path() + "/8/temp"), std::set<std::string>{});
        // The last chunk of the stopped download, late, is ignored.
        Platform::DispatchQueue::main()->sync([&] { device->didReadData(chunk(0), 0); });
        // Only the download folder is left: the late last chunk neither revived the stopped
        // download nor put an empty picture in place.
        EXPECT_EQ(disk.names(disk.path() + "/8"), std::set<std::string>{"temp"});

        // Asked again with room: the whole file takes its place, even when the disk fills
        // before the end (it is moved, not copied).
        disk.release();
        ASSERT_TRUE(device->loadFile("Scene_1.bmp"));
        for (int i = 0; i < 200 && !device->isReadingFile(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(device->isReadingFile());
        Platform::DispatchQueue::main()->sync([&] { device->didReadData(chunk(1), 0); });
        // Filled between the last data and the end mark: a move within one disk needs no room for
        // the data, while a copy would fail here.
        disk.fill();
        Platform::DispatchQueue::main()->sync([&] { device->didReadData(chunk(0), 0); });
        // 512 bytes and not 1024, since the data area of the ending chunk is not part of the file.
        // The comparison sits inside EXPECT_TRUE so that a failure prints the size and not the
        // content.
        EXPECT_TRUE(FullDisk::read(disk.path() + "/8/Scene_1.bmp") == std::string(512, 0x5A))
            << FullDisk::read(disk.path() + "/8/Scene_1.bmp").size() << " bytes";
        EXPECT_TRUE(device->fileToLoad().empty());
        Platform::DispatchQueue::main()->sync([&] { device->disconnect(); });
    }
    ::Tarnwick::Tarnwick::setDebugSink(::Tarnwick::Tarnwick::standardOutput());
    // Put back while the disk still exists; it goes when the function returns.
    Platform::Folders::setDocuments("");
}

// A file the controller holds empty ends with its first reply: it takes its place empty and
// leaves the queue, no error told; an empty colour file leaves the show no extra colours.
TEST(OlderDeviceDrune3, AnEmptyFileEndsWithTheFirstReplyAndIsKeptEmpty) {
    const DownloadFolder folder("empty");
    auto events = std::make_shared<Events>();
    auto device = readingSceneOne(events);  // gone before the folder
    ASSERT_TRUE(device->isReadingFile());
    // Seeded so that the later check proves the empty colour file cleared the names, and not that
    // there were none to begin with.
    device->extraColorNames = {"WW"};  // the last show's
    for (const std::string name : {"Scene_1.bmp", "color.sdp2"}) {
        SCOPED_TRACE(name);
        // Scene_1.bmp is already being read when the helper returns, so only the second file has
        // to be asked for.
        if (name != "Scene_1.bmp") {
            ASSERT_TRUE(device->loadFile(name));
            for (int i = 0; i < 200 && !device->isReadingFile(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ASSERT_TRUE(device->isReadingFile());
        }
        // This reply has `more` 0 although it carries a length of 512 and data; the file must
        // still come out empty.
        Platform::DispatchQueue::main()->sync([&] { device->didReadData(fileChunk(name, 0), 0); });
        // With the error_code form a missing file gives a failed expectation with its reason,
        // where the plain form would throw.
        std::error_code error;
        EXPECT_EQ(fs::file_size(folder.path + "/8/" + name, error), 0u);
        EXPECT_FALSE(error) << error.message();
        EXPECT_TRUE(device->fileToLoad().empty());
        EXPECT_FALSE(device->isReadingFile());
    }
    EXPECT_TRUE(device->extraColorNames.empty());
    EXPECT_TRUE(events->all().empty());
    Platform::DispatchQueue::main()->sync([&] { device->disconnect(); });
}

// A show map of the timestamp the folder's one has keeps the show's files and stops the
// download there; one of another timestamp clears the folder, all but the download folder,
// before it takes its place.
TEST(OlderDeviceDrune3, AnUnchangedShowMapKeepsTheShowsFilesANewOneClearsThem) {
    const DownloadFolder folder("stamps");
    // Prepares a show as an earlier download would have left it: a map with timestamp 5 and a
    // picture, beside the download folder.
    fs::create_directories(folder.path + "/8/temp");
    std::ofstream(folder.path + "/8/show_map.xml") << "<show><timestamp>5</timestamp></show>";
    std::ofstream(folder.path + "/8/Scene_1.bmp") << "old";
    auto device = Drune3::make("Hall", "10.0.0.9");
    device->setSerial(8);
    device->setFirmwareVersion(1.5f);
    device->isConnected = true;
    // Plays one whole download: it asks for the map, waits until the worker reads it, then feeds
    // the text and the end mark. An ASSERT that fails in here leaves the lambda only.
    auto send = [&](const std::string& text) {
        Bytes field = bytes("Show1/show_map.xml");
        field.resize(32, 0);
        Bytes head = bytes("Drune_3A") + Bytes{32} + field;
        Bytes data(text.begin(), text.end());
        // Built by hand because fileChunk has a fixed length. The length goes low byte first: the
        // 37 characters of these maps give 37 and 0.
        Bytes one = head + Bytes{1, uint8_t(data.size()), uint8_t(data.size() >> 8)} + data;
        Bytes end = head + Bytes{0, 0, 0};
        ASSERT_TRUE(device->loadFile("show_map.xml"));
        for (int i = 0; i < 200 && !device->isReadingFile(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Both replies go through in one block, so the file is finished and dealt with by the time
        // send returns.
        Platform::DispatchQueue::main()->sync([&] {
            device->didReadData(one, 0);
            device->didReadData(end, 0);
        });
    };
    send("<show><timestamp>5</timestamp></show>");
    // The map that came equals the stored one in its timestamp, so the show counts as unchanged
    // and the files after it are not asked for.
    EXPECT_TRUE(device->stopDownloadFiles);
    EXPECT_TRUE(fs::exists(folder.path + "/8/Scene_1.bmp"));
    // The stop flag left by the first round must not keep this second download from running.
    send("<show><timestamp>6</timestamp></show>");
    // The old picture belongs to the previous show; left in place it would pass for the new show's
    // picture of the same number.
    EXPECT_FALSE(fs::exists(folder.path + "/8/Scene_1.bmp"));
    EXPECT_TRUE(fs::is_directory(folder.path + "/8/temp"));
    EXPECT_EQ(Drune3::getTimestamp(folder.path + "/8/show_map.xml"), 6);
    EXPECT_TRUE(device->fileToLoad().empty());
    Platform::DispatchQueue::main()->sync([&] { device->disconnect(); });
}

// Links run from scene to page to zone by index. Page 1 belongs to zone 0 and page 2 to zone 1, so
// the scenes of affectedPage 1 land in "Bar" and the one of page 2 in "Hall". A zone outside
// "Zones", such as "Early", makes no entry.
TEST(OlderDeviceDrune3, ShowMapZonesInDocumentOrder) {
    const std::string showMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<show>
  <timestamp>7</timestamp>
  <Scene name="Outside" affectedPage="1" hasPicture="no"/>
  <Scenes>
    <item index="3"><Scene name="Red" affectedPage="1" hasPicture="yes"/></item>
    <item index="4"><Scene name="Blue" affectedPage="2" hasPicture="Yes"/></item>
    <item index="5"><Scene name="Green" affectedPage="1" hasPicture="yes"/></item>
  </Scenes>
  <Zone name="Early"/>
  <Page name="Stray" affectedZone="0"/>
  <Pages>
    <item index="1"><Page name="One" affectedZone="0"/></item>
    <item index="2"><Page name="Two" affectedZone="1"/></item>
  </Pages>
  <Zones>
    <item index="0"><Zone name="Bar"/></item>
    <item index="1"><Zone name="Hall"/></item>
    <item index="9"><Zone name="Empty"/></item>
  </Zones>
</show>
)";
    const std::string path =
        fs::temp_directory_path().string() + "/twold-map-" + std::to_string(::getpid()) + ".xml";
    std::ofstream(path) << showMap;
    if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("xmllint --noout " + path).c_str()), 0);
    }
    // The parser is used without a device; its two hooks stand in for the folder and the download
    // queue.
    Drune3ShowMapParser parser;
    std::vector<std::string> queued;
    // Says that Scene_5.bmp is already there, so "Green" is not queued although it has a picture.
    parser.pictureStored = [](const std::string& name) { return name == "Scene_5.bmp"; };
    parser.queuePicture = [&](const std::string& name) { queued.push_back(name); };
    ASSERT_TRUE(parser.parse(showMap));
    // Only "Red" is left: "Outside" says "no", "Blue" says "Yes" and the value has to match in
    // lower case, and "Green" is stored already. The number in the name is the item's index.
    EXPECT_EQ(queued, std::vector<std::string>{"Scene_3.bmp"});
    ASSERT_EQ(parser.zones().size(), 3u);
    // Reduces a zone to its scene names, which keeps the order of the document visible in a
    // mismatch.
    auto names = [](const Drune3Zone& zone) {
        std::vector<std::string> out;
        for (const auto& scene : zone.scenes) out.push_back(scene->name);
        return out;
    };
    EXPECT_EQ(parser.zones()[0]->name, "Bar");
    // The scene outside "Scenes" counts, with the index then current.
    EXPECT_EQ(names(*parser.zones()[0]), (std::vector<std::string>{"Outside", "Red", "Green"}));
    EXPECT_EQ(names(*parser.zones()[1]), std::vector<std::string>{"Blue"});
    EXPECT_EQ(parser.zones()[1]->index, 1);
    // A zone that no page refers to is kept, with no scenes.
    EXPECT_TRUE(parser.zones()[2]->scenes.empty());
    // A failed parse must also drop the zones of the earlier one, so that callers never see old
    // zones beside a false result.
    EXPECT_FALSE(parser.parse("<show><Zones>"));
    EXPECT_TRUE(parser.zones().empty());
    fs::remove(path);
}

TEST(OlderDeviceDrune3, ShowMapExternalEntityLoadsNothingAndSharedPagesAreCapped) {
    const std::string secret =
        fs::temp_directory_path().string() + "/twold-secret-" + std::to_string(::getpid());
    std::ofstream(secret) << "LEAKED";
    Drune3ShowMapParser parser;
    // The map itself is accepted; it is only the entity's content that must not turn up in the
    // zone's name.
    ASSERT_TRUE(parser.parse(
        "<?xml version=\"1.0\"?><!DOCTYPE show [<!ENTITY x SYSTEM \"file://" + secret +
        "\">]><show><Zones><item index=\"0\"><Zone name=\"&x;\"/></item></Zones></show>"));
    ASSERT_EQ(parser.zones().size(), 1u);
    EXPECT_EQ(parser.zones()[0]->name.find("LEAKED"), std::string::npos);
    fs::remove(secret);

    // 300 scenes on page 0 and 300 pages of index 0 in zone 0 multiply to 90,000 entries for a
    // single zone, from a map of a few kilobytes.
    std::string big = "<show><Scenes>";
    for (int i = 0; i < 300; ++i) big += "<Scene name=\"s\" affectedPage=\"0\"/>";
    big += "</Scenes><Pages>";
    for (int i = 0; i < 300; ++i)
        big += "<item index=\"0\"><Page name=\"p\" affectedZone=\"0\"/></item>";
    big += "</Pages><Zones>";
    // Kept with "Zones" still open, so the same scenes and pages can be finished with one zone
    // below and with a hundred further down.
    const std::string zones = big;
    big += "<item index=\"0\"><Zone name=\"z\"/></item></Zones></show>";
    ASSERT_TRUE(parser.parse(big));
    // Reaching the cap is no error: the parse succeeds and the zone just holds no more.
    EXPECT_EQ(parser.zones()[0]->scenes.size(), Drune3ShowMapParser::maxScenesPerZone);
    // Many zones sharing those pages would take gigabytes: past the map's bound the map
    // gives no zones and false.
    std::string many = zones;
    // The cap for one zone does not bound the sum: a hundred zones would each hold a full list. So
    // there is a second bound for the whole map, and crossing it fails the parse.
    for (int i = 0; i < 100; ++i) many += "<item index=\"0\"><Zone name=\"z\"/></item>";
    many += "</Zones></show>";
    EXPECT_FALSE(parser.parse(many));
    EXPECT_TRUE(parser.zones().empty());
}

TEST(OlderDeviceDrune3, RemoteCommandBytes) {
    auto device = Drune3::make("Hall", "10.0.0.9");  // never connected: writes go nowhere
    const Bytes id = bytes("Drune_3A");
    device->setFirmwareVersion(2.01f);
    device->pushButtonPageNext();
    // From 2.0 the datagram has 14 bytes: the opcode gains a second byte and a zero follows the
    // value. The form for 1.5 below has 12.
    EXPECT_EQ(hex(device->simulationDatagram()), hex(id + Bytes{0x65, 0, 0, 2, 1, 0}));
    device->setFirmwareVersion(1.5f);
    device->veryLongPressButtonColor();
    EXPECT_EQ(hex(device->simulationDatagram()), hex(id + Bytes{0x65, 9, 6, 0}));
    // The forty named operations: each button's identifier from the button table, each
    // event with its value.
    struct Operation {
        // A pointer to member function, so the table can call each operation by name and a swapped
        // pair of methods shows up in its own row.
        void (Drune3::*call)();
        std::uint8_t id, event, value;
    };
    // The event byte is 2 for push, 3 for release, 5 for a long press and 6 for a very long one;
    // the value is 1 for push and 0 for the others. The version is still 1.5 here, so the short
    // form is expected.
    const Operation operations[] = {
        {&Drune3::pushButtonOnOff, 1, 2, 1},
        {&Drune3::releaseButtonOnOff, 1, 3, 0},
        {&Drune3::longPressButtonOnOff, 1, 5, 0},
        {&Drune3::veryLongPressButtonOnOff, 1, 6, 0},
        {&Drune3::pushButtonPrev, 7, 2, 1},
        {&Drune3::releaseButtonPrev, 7, 3, 0},
        {&Drune3::longPressButtonPrev, 7, 5, 0},
        {&Drune3::veryLongPressButtonPrev, 7, 6, 0},
        {&Drune3::pushButtonNext, 2, 2, 1},
        {&Drune3::releaseButtonNext, 2, 3, 0},
        {&Drune3::longPressButtonNext, 2, 5, 0},
        {&Drune3::veryLongPressButtonNext, 2, 6, 0},
        {&Drune3::pushButtonPagePrev, 6, 2, 1},
        {&Drune3::releaseButtonPagePrev, 6, 3, 0},
        {&Drune3::longPressButtonPagePrev, 6, 5, 0},
        {&Drune3::veryLongPressButtonPagePrev, 6, 6, 0},
        {&Drune3::pushButtonPageNext, 0, 2, 1},
        {&Drune3::releaseButtonPageNext, 0, 3, 0},
        {&Drune3::longPressButtonPageNext, 0, 5, 0},
        {&Drune3::veryLongPressButtonPageNext, 0, 6, 0},
        {&Drune3::pushButtonDimmer, 8, 2, 1},
        {&Drune3::releaseButtonDimmer, 8, 3, 0},
        {&Drune3::longPressButtonDimmer, 8, 5, 0},
        {&Drune3::veryLongPressButtonDimmer, 8, 6, 0},
        {&Drune3::pushButtonScene, 3, 2, 1},
        {&Drune3::releaseButtonScene, 3, 3, 0},
        {&Drune3::longPressButtonScene, 3, 5, 0},
        {&Drune3::veryLongPressButtonScene, 3, 6, 0},
        {&Drune3::pushButtonColor, 9, 2, 1},
        {&Drune3::releaseButtonColor, 9, 3, 0},
        {&Drune3::longPressButtonColor, 9, 5, 0},
        {&Drune3::veryLongPressButtonColor, 9, 6, 0},
        {&Drune3::pushButtonSpeed, 4, 2, 1},
        {&Drune3::releaseButtonSpeed, 4, 3, 0},
        {&Drune3::longPressButtonSpeed, 4, 5, 0},
        {&Drune3::veryLongPressButtonSpeed, 4, 6, 0},
        {&Drune3::pushButtonReset, 5, 2, 1},
        {&Drune3::releaseButtonReset, 5, 3, 0},
        {&Drune3::longPressButtonReset, 5, 5, 0},
        {&Drune3::veryLongPressButtonReset, 5, 6, 0},
    };
    for (const Operation& operation : operations) {
        (device.get()->*operation.call)();
        // A command stays readable in simulationDatagram after the call, which is how it can be
        // checked without a connection.
        EXPECT_EQ(hex(device->simulationDatagram()),
                  hex(id + Bytes{0x65, operation.id, operation.event, operation.value}))
            << int(operation.id) << " " << int(operation.event);
    }
    device->endSlide(77);  // a tap ends released
    // The slide has identifier 10, goes out as event 3, the release, and carries its position 77
    // as the value.
    EXPECT_EQ(hex(device->simulationDatagram()), hex(id + Bytes{0x65, 10, 3, 77}));
    EXPECT_FALSE(device->isMove);
    device->triggerSceneNumber(4, 2);
    EXPECT_EQ(device->triggerScene, 105);
    device->triggerColorVal = 0x11223344;
    // Scene 255 becomes 256, so the number needs its second byte: it appears below as 00 01, low
    // byte first.
    device->stopScene(255, 0);
    EXPECT_EQ(device->triggerScene, 256);
    // The trigger is 24 bytes long at 1.5 too, with a zero behind the opcode 0x6D. The stored
    // colour goes along when a scene is stopped and is also written low byte first.
    EXPECT_EQ(hex(device->triggerDatagram()),
              hex(id + Bytes{0x6D, 0, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x44, 0x33, 0x22, 0x11}));
}

// The login key prefix comes only from a secrets file of this user that no one else may read
// or write and that has a secrets file's size, as the library's own reader demands; any other
// file (or a pipe, which must not block) gives no prefix, so no login is tried.
TEST(OlderDeviceSettingsSecrets, PrefixOnlyFromATrustedFile) {
    const std::string folder =
        fs::temp_directory_path().string() + "/twold-secrets-" + std::to_string(::getpid());
    fs::create_directories(folder);
    const std::string path = folder + "/secrets.conf";
    const char* previous = std::getenv("QOR_SECRETS_FILE");
    // Copied at once, because the setenv that follows may invalidate the pointer getenv returned.
    const std::string saved = previous ? previous : "";
    ::setenv("QOR_SECRETS_FILE", path.c_str(), 1);
    // Reset comes first so that each call reads the file afresh; otherwise a prefix found earlier
    // could hide that the file is now refused.
    const auto prefix = [] {
        OlderDeviceSettings::reset();
        return OlderDeviceSettings::loginKeyPrefix();
    };
    // The value is written in hex: 41 42 43 are the characters "ABC".
    const std::string line = "drune3_login_key_prefix = 414243\n";
    std::ofstream(path) << line;
    // The mode is set explicitly, since that of a new file depends on the umask.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(prefix(), "ABC");
    // Each mode adds one single permission to 0600: read for the group, read for others, write for
    // the group, write for others. So every bit is shown to be enough for a refusal.
    for (const unsigned mode : {0640u, 0604u, 0620u, 0602u}) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        EXPECT_EQ(prefix(), "") << std::oct << mode;
    }
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    // Only root may give a file to another user, so this part is left out in an ordinary run.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        EXPECT_EQ(prefix(), "") << "owned by another user";
        ASSERT_EQ(::chown(path.c_str(), 0, 0), 0);
    }
    {
        // Appended as a comment line, so the valid key line is still there and the size alone can
        // be the reason for the refusal.
        std::ofstream big(path, std::ios::app);
        big << "# " << std::string(1 << 20, 'x') << "\n";
    }
    EXPECT_EQ(prefix(), "") << "larger than 1 MiB";
    fs::remove(path);
    // A named pipe that nobody writes to: an ordinary open for reading would wait for a writer and
    // hang the test.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(prefix(), "") << "not a regular file";
    fs::remove_all(folder);
    // An unset variable is restored as unset and not as an empty one, since the two can be told
    // apart.
    if (previous)
        ::setenv("QOR_SECRETS_FILE", saved.c_str(), 1);
    else
        ::unsetenv("QOR_SECRETS_FILE");
    // Drops what was read from the test's file, so later tests start from the restored
    // environment.
    OlderDeviceSettings::reset();
}
