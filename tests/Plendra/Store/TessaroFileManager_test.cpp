#include "Store/TessaroFileManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "Store/ChannelKinds.h"
#include "Store/ProjectManager.h"
#include "Store/UnreadableLibraryTexts.h"
#include "StoreTestSupport.h"
#include "Tarnwick/Cryptographer.h"
#include "support/ChildTest.h"
#include "support/FullDisk.h"
#include "support/ProcessResources.h"

using namespace Plendra;
namespace fs = std::filesystem;

namespace {

std::string generic() {
    return std::string(QOR_BUILD_DIR) + "/Tarnwick/Resources/FYXLibrary/Generic";
}

std::shared_ptr<TessaroFileManager> makeManager(
    const StoreTest::TempFolder& dir,
    TessaroFileManager::Loader loader = &TessaroFileManager::frameworkLoader) {
    // The main queue of these tests runs its work where it is handed over.
    Platform::DispatchQueue::setMainExecutor([](Platform::DispatchQueue::Work work) { work(); });
    auto manager =
        std::make_shared<TessaroFileManager>(dir.path.string(), generic(), std::move(loader));
    // Long enough for a real load on a loaded machine under a sanitizer.
    manager->retryDelay = std::chrono::seconds(3);
    manager->createDirectoryIfNeeded(manager->fyxLibraryPath);
    return manager;
}

// What the listeners of a manager heard; several listeners may count into one.
struct Heard {
    std::atomic<int> added{0}, hidden{0}, unreadable{0};
};
struct Notices final : LibraryLoadListener {
    Notices(TessaroFileManager& manager, Heard& heard)
        : heard(heard), link(manager.attach(*this)) {}
    void libraryAdded() override { ++heard.added; }
    void libraryUnreadable() override { ++heard.unreadable; }
    void hideLoadingOverlay() override { ++heard.hidden; }
    Heard& heard;
    LockedListenerSlot<LibraryLoadListener>::Registration link;
};

// The main queue of a test, run when the test says.
class HeldMainQueue {
public:
    HeldMainQueue() {
        Platform::DispatchQueue::setMainExecutor([this](Platform::DispatchQueue::Work work) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_work.push_back(std::move(work));
        });
    }
    ~HeldMainQueue() {
        Platform::DispatchQueue::setMainExecutor([](Platform::DispatchQueue::Work w) { w(); });
    }
    void run() {
        for (;;) {
            Platform::DispatchQueue::Work work;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_work.empty()) return;
                work = std::move(m_work.front());
                m_work.pop_front();
            }
            work();
        }
    }

private:
    std::mutex m_mutex;
    std::deque<Platform::DispatchQueue::Work> m_work;
};

std::vector<std::string> models(const TessaroFileManager& manager) {
    std::vector<std::string> out;
    for (const auto& l : manager.fyxLibraries()) out.push_back(l->getModele());
    return out;
}

TEST(TessaroFileManagerConcurrency, DefaultsAreCopiedOnceAndEverythingGoodLoadsInDescendingOrder) {
    StoreTest::TempFolder dir;
    fyxLoadingInProgress = true;
    auto manager = makeManager(dir);
    manager->installDefaultLibraryFiles();
    std::string rgb = manager->libraryFilePath("RGB");
    EXPECT_EQ(StoreTest::sha256(rgb), StoreTest::sha256(generic() + "/RGB.fyx2"));
    // The user's own version of a default survives the next start.
    fs::copy_file(generic() + "/RGBW.fyx2", rgb, fs::copy_options::overwrite_existing);
    manager->installDefaultLibraryFiles();
    EXPECT_EQ(StoreTest::sha256(rgb), StoreTest::sha256(generic() + "/RGBW.fyx2"));

    // A garbage file and a pipe nobody writes to end nothing.
    std::ofstream(manager->libraryFilePath("Zeta")) << "not a fixture library at all";
    ASSERT_EQ(mkfifo(manager->libraryFilePath("Pipe").c_str(), 0600), 0);
    EXPECT_EQ(manager->libraryFileNames(),
              (std::vector<std::string>{"RGB", "RGBA", "RGBD", "RGBW", "Zeta"}));

    Heard heard;
    Notices notices(*manager, heard);
    manager->startLoading();
    ASSERT_TRUE(manager->waitUntilLoaded(std::chrono::seconds(20)));
    EXPECT_FALSE(fyxLoadingInProgress);
    EXPECT_EQ(heard.hidden, 1);
    EXPECT_EQ(heard.added, 4);
    EXPECT_EQ(models(*manager),
              (std::vector<std::string>{"RGBW.fyx2", "RGBD.fyx2", "RGBA.fyx2", "RGB.fyx2"}));
    // The garbage file is told as unreadable, with why.
    const auto unreadable = manager->unreadableLibraries();
    ASSERT_EQ(unreadable.size(), 1u);
    EXPECT_EQ(unreadable[0].name, "Zeta");
    EXPECT_EQ(unreadable[0].reason.rfind("the file is damaged", 0), 0u) << unreadable[0].reason;
    EXPECT_GE(heard.unreadable, 1);
    // Deleted, it is no longer told, nor tried again.
    EXPECT_TRUE(manager->deleteLibraryFile("Zeta"));
    EXPECT_TRUE(manager->unreadableLibraries().empty());
}

// A default's name held by a link whose file is away (on a drive not mounted yet), or by a link
// loop, is the designer's: no default is installed over it, and it is told at start.
TEST(TessaroFileManagerConcurrency, ALinkInPlaceOfADefaultIsNotReplaced) {
    StoreTest::TempFolder dir;
    auto manager = makeManager(dir);
    const fs::path rgb = manager->libraryFilePath("RGB"), rgba = manager->libraryFilePath("RGBA");
    fs::create_symlink("/nonexistent-drive/RGB.fyx2", rgb);
    fs::create_symlink(rgba, rgba);
    manager->installDefaultLibraryFiles();
    EXPECT_EQ(fs::read_symlink(rgb), "/nonexistent-drive/RGB.fyx2");
    EXPECT_EQ(fs::read_symlink(rgba), rgba);
    EXPECT_EQ(StoreTest::sha256(manager->libraryFilePath("RGBW")),
              StoreTest::sha256(generic() + "/RGBW.fyx2"));
    std::vector<std::string> told;
    for (const auto& s : SkippedLibraryFiles::find(rgb.parent_path())) told.push_back(s.file);
    EXPECT_EQ(told, (std::vector<std::string>{"RGB.fyx2", "RGBA.fyx2"}));
}

// What a write killed part-way leaves beside the library files: its temporary, cut. It is no
// second library of that type, nor a library of its own told unreadable.
TEST(TessaroFileManagerConcurrency, TemporariesOfKilledWritesAreNoLibraries) {
    StoreTest::TempFolder dir;
    fyxLoadingInProgress = true;
    auto manager = makeManager(dir);
    manager->installDefaultLibraryFile("RGB", "FYXLibrary/RGB.fyx2");
    std::ofstream(manager->libraryFilePath("RGB") + ".tmpQ3xv9Z") << "cut";
    std::ofstream(manager->libraryFilePath("Custom") + ".tmpk2LmP0") << "cut";
    EXPECT_EQ(manager->libraryFileNames(), std::vector<std::string>{"RGB"});
    manager->startLoading();
    ASSERT_TRUE(manager->waitUntilLoaded(std::chrono::seconds(20)));
    EXPECT_EQ(models(*manager), std::vector<std::string>{"RGB.fyx2"});
    EXPECT_TRUE(manager->unreadableLibraries().empty());
}

// Entries named like library files that no load reads are told, each with why; other names
// (temporaries, notes) are no library inputs and stay unsaid. A link to a library loads.
TEST(TessaroFileManagerConcurrency, EntriesNamedLikeLibrariesThatNoLoadReadsAreTold) {
    StoreTest::TempFolder dir;
    fyxLoadingInProgress = true;
    auto manager = makeManager(dir);
    manager->installDefaultLibraryFile("RGB", "FYXLibrary/RGB.fyx2");
    const fs::path folder = dir.path / "FYXLibrary";
    fs::copy_file(generic() + "/RGBW.fyx2", folder / "Spot.FYX2");
    fs::create_directory(folder / "Folder.fyx2");
    ASSERT_EQ(mkfifo((folder / "Pipe.fyx2").c_str(), 0600), 0);
    fs::create_symlink(folder / "missing", folder / "Gone.fyx2");
    fs::create_symlink(generic() + "/RGBA.fyx2", folder / "Linked.fyx2");
    std::ofstream(folder / "notes.txt") << "x";
    std::ofstream(folder / "RGB.fyx2.tmpQ3xv9Z") << "cut";

    manager->startLoading();
    ASSERT_TRUE(manager->waitUntilLoaded(std::chrono::seconds(20)));
    EXPECT_EQ(models(*manager), (std::vector<std::string>{"RGB.fyx2", "Linked.fyx2"}));
    EXPECT_TRUE(manager->unreadableLibraries().empty());
    std::vector<std::string> told;
    for (const auto& s : manager->skippedLibraryFiles()) told.push_back(s.file + ": " + s.reason);
    EXPECT_EQ(told, (std::vector<std::string>{
                        "Folder.fyx2: it is a folder, not a file",
                        "Gone.fyx2: it is a link to nothing",
                        "Pipe.fyx2: it is a pipe, not a file",
                        "Spot.FYX2: only the extension \".fyx2\" in small letters is read: rename "
                        "it \"Spot.fyx2\"",
                    }));
    const std::string notice = UnreadableLibraryTexts::startNotice(manager->unreadableLibraries(),
                                                                   manager->skippedLibraryFiles());
    EXPECT_NE(notice.find("\"Pipe.fyx2\" in the fixture library folder is not read: it is a "
                          "pipe, not a file."),
              std::string::npos)
        << notice;

    // Many of them are told in a notice a window can show: the first twenty, then how many more.
    std::vector<SkippedLibraryFile> many;
    for (int i = 0; i < 25; ++i)
        many.push_back({std::string("P").append(std::to_string(i)).append(".fyx2"), "a pipe"});
    const std::string bounded = UnreadableLibraryTexts::startNotice({{"Spot", "damaged"}}, many);
    EXPECT_EQ(std::count(bounded.begin(), bounded.end(), '\n'), 20) << bounded;
    EXPECT_NE(bounded.find("\"P18.fyx2\""), std::string::npos) << bounded;
    EXPECT_EQ(bounded.find("\"P19.fyx2\""), std::string::npos) << bounded;
    EXPECT_TRUE(bounded.ends_with("\nAnd 6 more files in the fixture library folder are not read."))
        << bounded;

    // Put right, the entry is no longer told after a retry.
    fs::rename(folder / "Spot.FYX2", folder / "Spot.fyx2");
    manager->retryUnreadable();
    for (int i = 0; i < 2000 && manager->skippedLibraryFiles().size() != 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(manager->skippedLibraryFiles().size(), 3u);
}

// A library folder that cannot be listed loads nothing: that is told at start, not passed over
// as a folder without files.
TEST(TessaroFileManagerConcurrency, ALibraryFolderThatCannotBeListedIsTold) {
    const std::vector<std::pair<std::string, std::function<void(const fs::path&)>>> cases = {
        {"link to nothing",
         [](const fs::path& f) { fs::create_symlink(f.parent_path() / "gone", f); }},
        {"link loop", [](const fs::path& f) { fs::create_symlink(f, f); }},
        {"file in its place", [](const fs::path& f) { std::ofstream(f) << "x"; }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        StoreTest::TempFolder dir;
        fyxLoadingInProgress = true;
        const fs::path folder = dir.path / "FYXLibrary";
        make(folder);
        auto manager = makeManager(dir);
        manager->installDefaultLibraryFiles();
        manager->startLoading();
        ASSERT_TRUE(manager->waitUntilLoaded(std::chrono::seconds(20)));
        EXPECT_TRUE(models(*manager).empty());
        const auto skipped = manager->skippedLibraryFiles();
        ASSERT_EQ(skipped.size(), 1u);
        EXPECT_TRUE(skipped[0].folder);
        const std::string notice =
            UnreadableLibraryTexts::startNotice(manager->unreadableLibraries(), skipped);
        EXPECT_TRUE(notice.starts_with("The fixture library folder \"" + folder.string() +
                                       "\" cannot be read: "))
            << notice;
    }
}

TEST(TessaroFileManagerConcurrency, AFileThatNeverAnswersIsTriedThreeTimesThenSkipped) {
    StoreTest::TempFolder dir;
    fyxLoadingInProgress = true;
    std::atomic<int> silentAsks{0};
    auto manager =
        makeManager(dir, [&](const Tarnwick::FilePtr& file, const auto& receiver, int64_t tag) {
            if (file->getName() == "Silent.fyx2") return ++silentAsks, true;  // and never answers
            return TessaroFileManager::frameworkLoader(file, receiver, tag);
        });
    manager->retryDelay = std::chrono::milliseconds(300);
    manager->installDefaultLibraryFile("RGB", "FYXLibrary/RGB.fyx2");
    std::ofstream(manager->libraryFilePath("Silent")) << "x";
    manager->startLoading();
    ASSERT_TRUE(manager->waitUntilLoaded(std::chrono::seconds(20)));
    EXPECT_EQ(silentAsks, 3);
    EXPECT_EQ(models(*manager), std::vector<std::string>{"RGB.fyx2"});
    EXPECT_EQ(manager->unreadableReason("Silent").rfind("its load did not finish", 0), 0u);
}

// A damaged, an empty and a too large file are unreadable, each with its reason; once the
// damaged one is good again (and the empty one deleted, a default comes back), a retry loads
// them, tells the load, and nothing else is left unreadable.
TEST(TessaroFileManagerConcurrency, UnreadableFilesAreToldAndARetryLoadsThemOnceGood) {
    StoreTest::TempFolder dir;
    fyxLoadingInProgress = true;
    auto manager = makeManager(dir);
    std::ofstream(manager->libraryFilePath("RGB")) << std::string(4096, '\x5a');
    std::ofstream(manager->libraryFilePath("RGBW")).flush();
    // Sparse: refused from its size, no byte of it read.
    std::ofstream(manager->libraryFilePath("Huge")).flush();
    fs::resize_file(manager->libraryFilePath("Huge"), Tarnwick::kMaxDecodeBytes + 1);
    manager->installDefaultLibraryFile("RGBA", "FYXLibrary/RGBA.fyx2");
    Heard heard;
    Notices notices(*manager, heard);
    manager->startLoading();
    ASSERT_TRUE(manager->waitUntilLoaded(std::chrono::seconds(20)));
    EXPECT_EQ(models(*manager), std::vector<std::string>{"RGBA.fyx2"});
    EXPECT_EQ(manager->unreadableReason("RGB").rfind("the file is damaged", 0), 0u);
    EXPECT_EQ(manager->unreadableReason("RGBW"), "the file is empty");
    EXPECT_EQ(
        manager->unreadableReason("Huge"),
        "the file is too large: more than " + std::to_string(Tarnwick::kMaxDecodeBytes) + " bytes");
    EXPECT_EQ(manager->unreadableReason("RGBA"), "");

    fs::copy_file(generic() + "/RGB.fyx2", manager->libraryFilePath("RGB"),
                  fs::copy_options::overwrite_existing);
    fs::remove(manager->libraryFilePath("RGBW"));
    const int added = heard.added;
    manager->retryUnreadable();
    for (int i = 0;
         i < 200 && (manager->unreadableLibraries().size() != 1 || heard.added < added + 2); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(manager->unreadableLibraries().size(), 1u);
    EXPECT_EQ(manager->unreadableLibraries()[0].name, "Huge");
    EXPECT_TRUE(manager->loadedLibrary("RGB"));
    EXPECT_TRUE(manager->loadedLibrary("RGBW"));
    EXPECT_EQ(heard.added, added + 2);
}

TEST(TessaroFileManagerConcurrency, ASecondAnswerForOneFileSkipsNoOtherFile) {
    // A try answered after its timer gave up answers twice: the chain moves on once.
    StoreTest::TempFolder dir;
    fyxLoadingInProgress = true;
    auto manager =
        makeManager(dir, [](const Tarnwick::FilePtr& file, const auto& receiver, int64_t tag) {
            const auto real = &TessaroFileManager::frameworkLoader;
            if (file->getName() == "RGBW.fyx2") real(file, receiver, tag);
            return real(file, receiver, tag);
        });
    manager->installDefaultLibraryFile("RGB", "FYXLibrary/RGB.fyx2");
    manager->installDefaultLibraryFile("RGBW", "FYXLibrary/RGBW.fyx2");
    Heard heard;
    Notices notices(*manager, heard);
    manager->startLoading();
    ASSERT_TRUE(manager->waitUntilLoaded(std::chrono::seconds(20)));
    EXPECT_EQ(models(*manager), (std::vector<std::string>{"RGBW.fyx2", "RGB.fyx2"}));
    EXPECT_EQ(heard.added, 2);
}

// The app's main thread attaches and leaves while the libraries load: each notice is heard by
// the listeners attached when it runs on the main queue.
TEST(TessaroFileManagerConcurrency, ListenersComingAndGoingOnTheMainQueueWhileLoadingHearAll) {
    StoreTest::TempFolder dir;
    fyxLoadingInProgress = true;
    auto manager = makeManager(dir);
    HeldMainQueue main;
    manager->installDefaultLibraryFile("RGB", "FYXLibrary/RGB.fyx2");
    manager->installDefaultLibraryFile("RGBW", "FYXLibrary/RGBW.fyx2");
    Heard heard;
    // One listener from the start: a load quicker than the first wait still has one to tell.
    auto notices = std::make_unique<Notices>(*manager, heard);
    manager->startLoading();
    for (int i = 0; i < 2000 && !manager->waitUntilLoaded(std::chrono::milliseconds(1)); ++i) {
        notices.reset();
        notices = std::make_unique<Notices>(*manager, heard);
        main.run();
    }
    ASSERT_TRUE(manager->waitUntilLoaded(std::chrono::seconds(20)));
    main.run();
    EXPECT_EQ(heard.added, 2);
    EXPECT_EQ(heard.hidden, 1);
}

TEST(TessaroFileManagerConcurrency, AListenerGoneBeforeTheNoticeRunsIsNotTold) {
    StoreTest::TempFolder dir;
    fyxLoadingInProgress = true;
    auto manager = makeManager(dir);
    HeldMainQueue main;
    manager->installDefaultLibraryFile("RGB", "FYXLibrary/RGB.fyx2");
    Heard kept, gone, late;
    Notices keptNotices(*manager, kept);
    auto goneNotices = std::make_unique<Notices>(*manager, gone);
    manager->startLoading();
    ASSERT_TRUE(manager->waitUntilLoaded(std::chrono::seconds(20)));
    // The notices wait on the main queue: one listener leaves, another comes.
    goneNotices.reset();
    Notices lateNotices(*manager, late);
    main.run();
    for (const Heard* h : {&kept, &late}) {
        EXPECT_EQ(h->added, 1);
        EXPECT_EQ(h->hidden, 1);
    }
    EXPECT_EQ(gone.added + gone.hidden, 0);
}

// The designer's retry of an unreadable library, again and again over a long session, leaves
// no file open and no thread running once a first retry has made what the loader keeps.
TEST(TessaroFileManagerConcurrency, RetryingAgainAndAgainGivesBackItsFilesAndThreads) {
    StoreTest::TempFolder dir;
    fyxLoadingInProgress = true;
    auto manager = makeManager(dir);
    manager->installDefaultLibraryFiles();
    std::ofstream(manager->libraryFilePath("Zeta")) << "not a fixture library at all";
    Heard heard;
    Notices notices(*manager, heard);
    manager->startLoading();
    ASSERT_TRUE(manager->waitUntilLoaded(std::chrono::seconds(20)));
    ProcessResources level;
    for (int round = 0; round < 12; ++round) {
        const int told = heard.unreadable;
        manager->retryUnreadable();
        for (int i = 0; i < 250 && heard.unreadable == told; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_GT(heard.unreadable, told) << round;
        if (round == 1) level = ProcessResources::now();
        if (round <= 1) continue;
        EXPECT_EQ(ProcessResources::grownAfterSettling(level), "") << "round " << round;
    }
    EXPECT_EQ(manager->fyxLibraries().size(), 4u);
    EXPECT_EQ(manager->unreadableLibraries().size(), 1u);
}

TEST(TessaroFileManagerConcurrency, AnEmptyFolderEndsTheChainAtOnce) {
    StoreTest::TempFolder dir;
    fyxLoadingInProgress = true;
    auto manager = makeManager(dir);
    manager->startLoading();
    EXPECT_TRUE(manager->waitUntilLoaded(std::chrono::seconds(5)));
    EXPECT_FALSE(fyxLoadingInProgress);
}

TEST(TessaroFileManager, StoredFixturesBecomeLibraryFixturesAtTheirUniverseSlot) {
    StoreTest::TempFolder dir;
    fyxLoadingInProgress = true;
    auto manager = makeManager(dir);
    manager->installDefaultLibraryFiles();
    manager->startLoading();
    ASSERT_TRUE(manager->waitUntilLoaded(std::chrono::seconds(20)));

    ProjectManager pm(dir.file("Tessaro.sqlite"));
    auto* stored = pm.context().insert<TessaroFixture>();
    stored->setType(std::string("RGBW"));
    stored->setPatching(true);
    struct Case {
        int16_t address, offset, storedUniverse;
        int64_t universe, slot;
    };
    for (auto c : {Case{10, 0, 1, 0, 10}, Case{510, 4, 1, 1, 2}, Case{1023, 0, 2, 1, 511},
                   Case{10, 0, 0, 0, 10},
                   // Addressed within the second universe, and counted from the first.
                   Case{10, 0, 2, 1, 10}, Case{500, 20, 2, 2, 8}, Case{600, 0, 2, 1, 88}}) {
        stored->setAddress(c.address);
        stored->setUniverse(c.storedUniverse);
        auto fixture = manager->makeLibraryFixture(*stored, c.offset);
        ASSERT_TRUE(fixture) << c.address;
        EXPECT_EQ(fixture->getName(), "RGBW");
        EXPECT_EQ(fixture->getUniverse(), c.universe) << c.address << " " << c.storedUniverse;
        EXPECT_EQ(fixture->getAddress(), c.slot) << c.address << " " << c.storedUniverse;
        EXPECT_TRUE(fixture->getPatched());
        EXPECT_EQ(fixture->getFyxMode(), 0);
        fixture->deleteFixture();
    }
    stored->setAddress(-1);
    EXPECT_FALSE(manager->makeLibraryFixture(*stored, 0));
    // Not patched, it sends nothing and needs no address: one added when the patch had no room
    // left is made all the same (the canvas would otherwise drop it), each cell at its offset.
    stored->setPatching(false);
    for (int16_t offset : {0, 4}) {
        auto fixture = manager->makeLibraryFixture(*stored, offset);
        ASSERT_TRUE(fixture) << offset;
        EXPECT_FALSE(fixture->getPatched());
        EXPECT_EQ(fixture->getAddress(), offset);
        fixture->deleteFixture();
    }
}

// A file named by a type's letters but holding another number of channels (RGBD's four under
// the name RGB) would drive channels the patch gives the next fixture: its fixtures are not
// made, and the notice says why, as the add does.
TEST(TessaroFileManager, ALibraryWhoseChannelsAreNotTheFixturesIsNotDrivenAndIsTold) {
    StoreTest::TempFolder dir;
    fyxLoadingInProgress = true;
    auto manager = makeManager(dir);
    fs::copy_file(generic() + "/RGBD.fyx2", manager->libraryFilePath("RGB"));
    manager->installDefaultLibraryFiles();
    manager->startLoading();
    ASSERT_TRUE(manager->waitUntilLoaded(std::chrono::seconds(20)));
    ASSERT_TRUE(manager->loadedLibrary("RGB"));

    ProjectManager pm(dir.file("Tessaro.sqlite"));
    auto stored = [&](const std::string& type, int channels, int16_t address) {
        auto* f = pm.context().insert<TessaroFixture>();
        f->setType(type);
        f->setName(type);
        f->setPatching(true);
        f->setUniverse(1);
        f->setAddress(address);
        for (int c = 0; c < channels; ++c) f->addChannelObject(RedChannel::make(pm.context(), 1));
        return f;
    };
    auto* rgb = stored("RGB", 3, 0);
    EXPECT_FALSE(manager->makeLibraryFixture(*rgb, 0));
    const std::string notice = UnreadableLibraryTexts::undrawnNotice({rgb}, *manager);
    EXPECT_NE(notice.find("\"RGB.fyx2\" (the file holds 4 channels where RGB fixtures have 3)"),
              std::string::npos)
        << notice;
    // The add asks by the type's channels, which it has before any fixture.
    EXPECT_EQ(manager->unusableReason("RGB", 3),
              "the file holds 4 channels where RGB fixtures have 3");
    EXPECT_EQ(manager->unusableReason("RGB", 4), "");
    EXPECT_EQ(manager->unusableReason("RGBD", 4), "");
    // A file whose channels are the fixture's is made as before.
    auto* rgbd = stored("RGBD", 4, 3);
    auto made = manager->makeLibraryFixture(*rgbd, 0);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->countChannel(), 4);
    made->deleteFixture();
}

// Told by its name's letters, such a file is kept as unreadable from its load, so the start,
// the add and the undrawn fixtures say why, and a retry reads the file again once it is mended.
TEST(TessaroFileManagerConcurrency,
     AFileHoldingOtherChannelsThanItsNameNamesIsUnreadableUntilMended) {
    StoreTest::TempFolder dir;
    fyxLoadingInProgress = true;
    Platform::DispatchQueue::setMainExecutor([](Platform::DispatchQueue::Work work) { work(); });
    auto named = [](const std::string& name) -> std::optional<size_t> {
        if (name == "RGB") return 3;
        if (name == "RGBD" || name == "RGBA" || name == "RGBW") return 4;
        return std::nullopt;
    };
    auto manager = std::make_shared<TessaroFileManager>(
        dir.path.string(), generic(), &TessaroFileManager::frameworkLoader, named);
    manager->retryDelay = std::chrono::seconds(3);
    manager->createDirectoryIfNeeded(manager->fyxLibraryPath);
    fs::copy_file(generic() + "/RGBD.fyx2", manager->libraryFilePath("RGB"));
    manager->installDefaultLibraryFiles();
    manager->startLoading();
    ASSERT_TRUE(manager->waitUntilLoaded(std::chrono::seconds(20)));
    const std::string why = "the file holds 4 channels where its name RGB names 3";
    EXPECT_EQ(manager->unreadableReason("RGB"), why);
    EXPECT_FALSE(manager->loadedLibrary("RGB"));
    for (const char* other : {"RGBA", "RGBD", "RGBW"}) EXPECT_TRUE(manager->loadedLibrary(other));
    EXPECT_NE(UnreadableLibraryTexts::startNotice(manager->unreadableLibraries()).find(why),
              std::string::npos);

    // Mended, a retry reads it again: the framework kept nothing of the one refused.
    fs::copy_file(generic() + "/RGB.fyx2", manager->libraryFilePath("RGB"),
                  fs::copy_options::overwrite_existing);
    manager->retryUnreadable();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!manager->loadedLibrary("RGB") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(manager->loadedLibrary("RGB"));
    EXPECT_EQ(manager->loadedLibrary("RGB")->countChannel(0), 3);
    EXPECT_EQ(manager->unreadableReason("RGB"), "");
}

// A default that a full disk stops is not installed at all, and told as unreadable with the
// system's reason (its fixtures would otherwise go undrawn with no word), so the next start (or
// the retry of the unreadable) installs it whole and loads it: a cut or empty copy would never
// be installed again.
TEST(TessaroFileManager, ADefaultThatCannotBeCopiedWholeIsToldAndInstalledByTheNextTry) {
    FullDisk disk;
    SKIP_WITHOUT_FULL_DISK(disk);
    Platform::DispatchQueue::setMainExecutor([](Platform::DispatchQueue::Work work) { work(); });
    std::mutex askedLock;
    std::vector<std::string> asked;  // the files the loads were asked for
    auto manager = std::make_shared<TessaroFileManager>(
        disk.path(), generic(), [&](const auto& file, const auto& receiver, int64_t tag) {
            {
                std::lock_guard guard(askedLock);
                asked.push_back(file->getName());
            }
            return TessaroFileManager::frameworkLoader(file, receiver, tag);
        });
    manager->createDirectoryIfNeeded(manager->fyxLibraryPath);
    const std::string folder = disk.path() + manager->fyxLibraryPath;
    disk.fill();
    std::string error;
    EXPECT_FALSE(manager->installDefaultLibraryFile("RGB", "FYXLibrary/RGB.fyx2", &error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_EQ(manager->installDefaultLibraryFiles(), TessaroFileManager::defaultLibraryFileNames());
    EXPECT_EQ(disk.names(folder), std::set<std::string>{});
    for (const auto& name : TessaroFileManager::defaultLibraryFileNames()) {
        const std::string reason = manager->unreadableReason(name);
        EXPECT_TRUE(reason.starts_with("it could not be installed (") &&
                    reason.find("No space left on device") != std::string::npos)
            << name << ": " << reason;
    }
    // A retry on a disk still full keeps the reason: the load would only miss the file.
    manager->retryUnreadable();
    manager->startLoading();  // after the retry on the manager's queue; no file to load
    ASSERT_TRUE(manager->waitUntilLoaded(std::chrono::seconds(20)));
    EXPECT_EQ(asked, std::vector<std::string>{});
    EXPECT_NE(manager->unreadableReason("RGB").find("No space left on device"), std::string::npos)
        << manager->unreadableReason("RGB");
    disk.release();
    manager->retryUnreadable();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!manager->unreadableLibraries().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(manager->unreadableLibraries().empty());
    for (const auto& name : TessaroFileManager::defaultLibraryFileNames()) {
        EXPECT_EQ(StoreTest::sha256(manager->libraryFilePath(name)),
                  StoreTest::sha256(generic() + "/" + name + ".fyx2"))
            << name;
        EXPECT_TRUE(manager->loadedLibrary(name)) << name;
    }
    EXPECT_EQ(disk.names(folder).size(), TessaroFileManager::defaultLibraryFileNames().size());
}

TEST(TessaroFileManager, NamesThatLeaveTheFolderAreRefused) {
    StoreTest::TempFolder dir;
    auto manager = makeManager(dir);
    std::ofstream(dir.file("Outside.fyx2")) << "keep";
    for (const std::string& bad : {std::string("../Outside"), std::string(".."), std::string("."),
                                   std::string(""), std::string("a/b"), std::string("RGB\0x", 5)}) {
        EXPECT_FALSE(TessaroFileManager::isSafeName(bad));
        EXPECT_FALSE(manager->deleteLibraryFile(bad));
        EXPECT_FALSE(manager->loadLibraryFile(bad));
    }
    EXPECT_TRUE(fs::exists(dir.file("Outside.fyx2")));
    std::ofstream(manager->libraryFilePath("Mine")) << "x";
    EXPECT_TRUE(manager->deleteLibraryFile("Mine"));
}

// The child: a handler registered before the default names are first asked for runs after
// their static is torn down, as the loading queue's thread may still read them at exit.
TEST(TessaroFileManagerExit, ChildReadsTheDefaultNamesAfterTheStaticsAreGone) {
    if (!std::getenv("PLENDRA_DEFAULT_NAMES_EXIT_CHILD")) GTEST_SKIP() << "run by the exit test";
    std::atexit([] {
        size_t letters = 0;
        for (const auto& name : TessaroFileManager::defaultLibraryFileNames())
            letters += name.size();
        if (letters == 0) std::_Exit(3);
    });
    EXPECT_FALSE(TessaroFileManager::defaultLibraryFileNames().empty());
    std::exit(0);
}

// A library retry still queued when the app quits reads the default names: they outlive every
// static destructor (the sanitizers watch the child).
TEST(TessaroFileManagerExit, TheDefaultNamesLiveUntilTheProcessIsGone) {
    const int status =
        ChildTest::run("TessaroFileManagerExit.ChildReadsTheDefaultNamesAfterTheStaticsAreGone",
                       "PLENDRA_DEFAULT_NAMES_EXIT_CHILD");
    EXPECT_TRUE(ChildTest::exitedCleanly(status)) << "status " << status;
}

}  // namespace
