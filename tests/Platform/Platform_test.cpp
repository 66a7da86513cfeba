#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "../support/KilledWriter.h"
#include "Platform/AtomicFile.h"
#include "Platform/DispatchQueue.h"
#include "Platform/DispatchTimer.h"
#include "Platform/Folders.h"

using namespace Platform;
using namespace std::chrono_literals;

namespace {

template <class Predicate>
bool waitUntil(Predicate done, std::chrono::milliseconds limit = 5s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The file a killed writer replaces, in a folder of the test's process.
std::filesystem::path killedFolder(pid_t test) {
    return std::filesystem::temp_directory_path() / ("platform-kill-" + std::to_string(test));
}

// Long enough that a kill lands in its write or its flush.
std::string killedContent(char fill) {
    std::string text(4 << 20, fill);
    text.front() = '[';
    text.back() = ']';
    return text;
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

TEST(DispatchQueueConcurrency, SerialQueueKeepsOrderAndSyncWaits) {
    auto queue = DispatchQueue::makeSerial("order");
    EXPECT_EQ(queue->label(), "order");
    std::vector<int> seen;
    for (int i = 0; i < 100; ++i) queue->async([&, i] { seen.push_back(i); });
    queue->sync([&] { seen.push_back(100); });
    ASSERT_EQ(seen.size(), 101u);
    for (int i = 0; i <= 100; ++i) EXPECT_EQ(seen[i], i);

    // sync from inside the queue runs in place; exceptions reach the caller.
    bool inner = false;
    queue->sync([&] {
        EXPECT_TRUE(queue->isCurrent());
        queue->sync([&] { inner = true; });
    });
    EXPECT_TRUE(inner);
    EXPECT_FALSE(queue->isCurrent());
    EXPECT_THROW(queue->sync([] { throw std::runtime_error("x"); }), std::runtime_error);
}

TEST(DispatchQueueConcurrency, BackgroundPoolRunsSideBySideWhileSerialWorkWaits) {
    auto& pool = DispatchQueue::globalBackground();
    auto lock = DispatchQueue::makeSerial("lock");
    std::atomic<int> inside{0}, most{0}, done{0};
    for (int i = 0; i < 16; ++i) {
        pool->async([&] {
            lock->sync([&] {
                int now = ++inside;
                int seen = most.load();
                while (now > seen && !most.compare_exchange_weak(seen, now)) {
                }
                std::this_thread::sleep_for(1ms);
                --inside;
            });
            ++done;
        });
    }
    ASSERT_TRUE(waitUntil([&] { return done.load() == 16; }));
    EXPECT_EQ(most.load(), 1);
    // Pool workers do overlap.
    std::atomic<int> started{0};
    std::atomic<bool> release{false};
    for (int i = 0; i < 2; ++i)
        pool->async([&] {
            ++started;
            waitUntil([&] { return release.load(); });
        });
    EXPECT_TRUE(waitUntil([&] { return started.load() == 2; }));
    release = true;
}

// A pool of its own runs its work side by side while every worker of the process-wide pool is
// held, and letting it go while its work runs waits for none of it: what was queued still runs.
TEST(DispatchQueueConcurrency, APoolOfItsOwnRunsWhileTheProcessPoolIsHeld) {
    // Shared with the work, which may outlive a failed test.
    struct State {
        std::atomic<bool> release{false}, go{false};
        std::atomic<int> held{0}, started{0}, done{0};
    };
    auto state = std::make_shared<State>();
    struct Release {
        State& state;
        ~Release() { state.release = state.go = true; }
    } releaseAtEnd{*state};
    for (int i = 0; i < 16; ++i)
        DispatchQueue::globalBackground()->async([state] {
            ++state->held;
            while (!state->release) std::this_thread::sleep_for(1ms);
        });
    ASSERT_TRUE(waitUntil([&] { return state->held.load() >= 2; }));
    auto pool = DispatchQueue::makePool("own", 2);
    EXPECT_EQ(pool->label(), "own");
    for (int i = 0; i < 3; ++i)
        pool->async([state] {
            ++state->started;
            while (!state->go) std::this_thread::sleep_for(1ms);
            ++state->done;
        });
    EXPECT_TRUE(waitUntil([&] { return state->started.load() == 2; }));
    // The work runs on until it is let go below: a pool's end that waited for it would not
    // return at all.
    const auto before = std::chrono::steady_clock::now();
    pool.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    state->go = true;
    EXPECT_TRUE(waitUntil([&] { return state->done.load() == 3; }));
}

TEST(DispatchTimerConcurrency, OnceRepeatingAndCancel) {
    auto queue = DispatchQueue::makeSerial("timers");
    std::atomic<int> once{0}, repeated{0};
    DispatchTimer single(queue, [&] { ++once; });
    single.scheduleOnce(5ms, 5ms);
    ASSERT_TRUE(waitUntil([&] { return once.load() == 1; }));
    EXPECT_FALSE(single.isScheduled());

    DispatchTimer repeat(queue, [&] { ++repeated; });
    repeat.scheduleRepeating(2ms, 1ms);
    ASSERT_TRUE(waitUntil([&] { return repeated.load() >= 3; }));
    repeat.cancel();
    queue->sync([] {});
    int after = repeated.load();
    std::this_thread::sleep_for(20ms);
    queue->sync([] {});
    EXPECT_EQ(repeated.load(), after);

    // Due well after the timer is gone, even on a loaded machine (it ran at 10 ms when the
    // test's thread lost the processor between scheduling and the end of the scope).
    std::atomic<int> never{0};
    {
        DispatchTimer dropped(queue, [&] { ++never; });
        dropped.scheduleOnce(200ms);
    }
    std::this_thread::sleep_for(250ms);
    queue->sync([] {});
    EXPECT_EQ(never.load(), 0);
}

TEST(AtomicFile, ReplacesWholeOrNotAtAll) {
    auto folder =
        std::filesystem::temp_directory_path() / ("platform-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string path = (folder / "f.txt").string();
    ASSERT_TRUE(AtomicFile::write(path, "first", 5));
    ::chmod(path.c_str(), 0600);
    ASSERT_TRUE(AtomicFile::write(path, "second", 6));
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "second");
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string error;
    EXPECT_FALSE(AtomicFile::write((folder / "missing/f").string(), "x", 1, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    std::filesystem::remove_all(folder);
}

// Replaces the file of the test that started it, one content then the other, until killed; a
// failed write ends it at once, which its killer sees.
TEST(AtomicFileChild, WritesUntilKilled) {
    if (!std::getenv("PLATFORM_KILLED_WRITER")) GTEST_SKIP() << "run by a kill test";
    const std::string path = (killedFolder(::getppid()) / "file").string();
    const std::string contents[] = {killedContent('a'), killedContent('b')};
    const auto end = std::chrono::steady_clock::now() + 30s;
    for (int i = 0; std::chrono::steady_clock::now() < end; ++i)
        if (!AtomicFile::write(path, contents[i % 2].data(), contents[i % 2].size())) std::_Exit(3);
    std::_Exit(0);
}

// A write killed at any moment leaves the old content or the new one whole, and the temporary it
// leaves is not kept for good: the next write of the file removes it.
TEST(AtomicFile, AKilledWriteLeavesAWholeFileAndNoTemporaryForGood) {
    const auto folder = killedFolder(::getpid());
    std::filesystem::create_directories(folder);
    const auto path = folder / "file";
    const std::string a = killedContent('a'), b = killedContent('b');
    size_t left = 0;
    for (int delay : {0, 300, 1000, 3000, 7000, 15000, 40000, 90000}) {
        ASSERT_TRUE(AtomicFile::write(path.string(), "old", 3));
        KilledWriter writer("AtomicFileChild.WritesUntilKilled", "PLATFORM_KILLED_WRITER");
        ASSERT_TRUE(writer.started());
        ASSERT_TRUE(waitUntil([&] { return std::filesystem::file_size(path) != 3; }, 20s));
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ASSERT_TRUE(writer.kill()) << "the writer ended before its kill";
        const std::string now = readAll(path);
        EXPECT_TRUE(now == a || now == b) << "a cut file of " << now.size() << " bytes";
        left += namesIn(folder).size() - 1;
    }
    ASSERT_TRUE(AtomicFile::write(path.string(), "new", 3));
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"file"}) << left << " left by the kills";
    EXPECT_EQ(readAll(path), "new");

    // A temporary whose writer still runs (it holds its lock) stays.
    const auto live = folder / "file.tmpLive01";
    const int fd = ::open(live.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    ASSERT_TRUE(AtomicFile::write(path.string(), "more", 4));
    EXPECT_TRUE(std::filesystem::exists(live));
    ::close(fd);
    ASSERT_TRUE(AtomicFile::write(path.string(), "last", 4));
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"file"});
    std::filesystem::remove_all(folder);
}

// The folder's flush after the rename: each form of path finds its folder, and a
// folder that cannot be opened is reported.
TEST(AtomicFile, FlushesTheFolderOfThePath) {
    auto folder =
        std::filesystem::temp_directory_path() / ("platform-sync-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "f.txt").string();
    ASSERT_TRUE(AtomicFile::write(file, "x", 1));
    std::string error;
    EXPECT_TRUE(AtomicFile::syncFolder(file, &error)) << error;
    EXPECT_TRUE(AtomicFile::syncFolder("relative.txt", &error)) << error;
    EXPECT_TRUE(AtomicFile::syncFolder("/top.txt", &error)) << error;
    for (const std::string& bad : {(folder / "missing/f").string(), file + "/inside"}) {
        error.clear();
        EXPECT_FALSE(AtomicFile::syncFolder(bad, &error)) << bad;
        EXPECT_EQ(error.rfind("cannot open the folder of " + bad + ": ", 0), 0u) << error;
    }
    std::filesystem::remove_all(folder);
}

TEST(Folders, DefaultsUnderXdgDataAndOverrides) {
    ::setenv("XDG_DATA_HOME", "/tmp/platform-xdg", 1);
    Folders::setDocuments("");
    EXPECT_EQ(Folders::documents(), "/tmp/platform-xdg/Plendra/Documents");
    EXPECT_TRUE(std::filesystem::is_directory("/tmp/platform-xdg/Plendra/Documents"));
    EXPECT_EQ(Folders::resources(), "/tmp/platform-xdg/Plendra/Resources");
    Folders::setResources("/opt/res/");
    EXPECT_EQ(Folders::resources(), "/opt/res");
    Folders::setResources("");
    std::filesystem::remove_all("/tmp/platform-xdg");
    ::unsetenv("XDG_DATA_HOME");
}

// Started without HOME (a service, a cleared environment) or with a relative one, the app's
// folders are still the user's own, not the top of the file system or the working folder.
TEST(Folders, HomeFallsBackToThePasswordDatabase) {
    const char* kept = std::getenv("HOME");
    const std::string savedHome = kept ? kept : "";
    const char* keptData = std::getenv("XDG_DATA_HOME");
    const std::string savedData = keptData ? keptData : "";
    passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    const std::string own = user->pw_dir;
    ::unsetenv("XDG_DATA_HOME");
    const std::pair<const char*, std::string> cases[] = {
        {nullptr, own}, {"", own}, {"relative/home", own}, {"/moved/home/", "/moved/home"}};
    for (const auto& [home, expected] : cases) {
        if (home)
            ::setenv("HOME", home, 1);
        else
            ::unsetenv("HOME");
        EXPECT_EQ(Folders::home(), expected) << (home ? home : "unset");
        EXPECT_EQ(Folders::dataHome(), (expected == "/" ? "" : expected) + "/.local/share")
            << (home ? home : "unset");
    }
    if (kept)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    if (!savedData.empty()) ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);
}
