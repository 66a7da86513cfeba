/*
 * Checks that playing scenes writes nothing to the project store that would survive a sudden death
 * of the process. The parent test builds a project, then forks and runs this same test binary
 * again, filtered to the child test. The two processes keep step through marker files in a shared
 * temporary folder: "opened" and "playing" come from the child, "go" from the parent. The parent
 * dumps the store between "opened" and "go", kills the child during play and compares a second
 * dump with the first.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "PlayWriteFixture.h"

using namespace Plendra;

namespace {

// Polls every 10 ms, so 20 seconds means 2000 looks. Only the file's existence counts, never its
// content.
bool waitForFile(const std::string& path, int seconds) {
    for (int i = 0; i < seconds * 100; ++i) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void touch(const std::string& path) { std::ofstream(path) << "1"; }

// The child: opens the project, says so, waits for the go, plays a scene of
// each area and keeps the clock running until it is killed.
TEST(PlayKill, ChildPlaysUntilKilled) {
    const char* folder = std::getenv("PLENDRA_PLAY_KILL_DIR");
    if (!folder) GTEST_SKIP() << "run by PlayKill.StoreIsUnchangedAfterKillMidPlay";
    const std::string dir = folder;
    ProjectManager pm{dir + "/Tessaro.sqlite"};
    pm.fetchProjects();
    pm.projectPosition = 0;
    pm.openSelectedProject();
    ASSERT_EQ(pm.currentAreas.size(), 2u);
    EffectEngine engine{pm};
    PlayWriteTest::PickedDevice picked;
    const PlayWriteViewModel::ChosenDevice device{picked};
    QorStandAloneManager writer{picked};
    NSADataCreator creator{engine, writer, Platform::DispatchQueue::makeSerial("kill-main")};
    creator.switchTimers = [](bool) {};
    PlayWriteViewModel model{pm, engine, creator, writer, device};
    for (size_t a = 0; a < pm.currentAreas.size(); ++a)
        model.buildAreaCellViewModels(*pm.currentAreas[a], int64_t(a));
    touch(dir + "/opened");
    ASSERT_TRUE(waitForFile(dir + "/go", 20));
    model.selectScene(1, 0, false);
    model.selectScene(0, 1, false);
    touch(dir + "/playing");
    // Bounded to 20000 steps of at least 1 ms, so a child that is never killed still ends by
    // itself.
    for (int i = 0; i < 20000; ++i) {
        engine.timeViewModel.timeElapsed += 4;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(PlayKill, StoreIsUnchangedAfterKillMidPlay) {
    StoreTest::TempFolder dir;
    {
        ProjectManager pm{dir.file("Tessaro.sqlite")};
        pm.createProject("Hall");
        pm.addScene("Scene 2");
        pm.addArea("Back", 0);
        pm.selectArea(0);
        for (size_t a = 0; a < 2; ++a)
            for (auto* scene : pm.scenesOfArea(a)) {
                auto* l = pm.context().insert<TessaroLayer>();
                l->setPosition(1);
                l->setStartTime(0);
                l->setEndTime(300);
                l->setArea(pm.currentAreas[a]);
                l->setScene(scene);
            }
        ASSERT_TRUE(pm.saveContext());
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("PLENDRA_PLAY_KILL_DIR", dir.path.c_str(), 1);
        ::execl("/proc/self/exe", "test", "--gtest_filter=PlayKill.ChildPlaysUntilKilled",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // A failed fork must stop here: kill with pid -1 would signal every process this user may
    // signal.
    ASSERT_GT(child, 0);
    const bool opened = waitForFile(dir.file("opened"), 60);
    // Taken after the child has opened the project, so changes made by opening are not counted as
    // changes made by playing.
    const std::string before = StoreTest::dump(dir.file("Tessaro.sqlite"));
    touch(dir.file("go"));
    const bool playing = opened && waitForFile(dir.file("playing"), 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Asserted only after the child is killed and reaped, since a failed ASSERT returns at once
    // and would leave it running.
    ASSERT_TRUE(opened);
    ASSERT_TRUE(playing);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Keeps two empty dumps from passing as equal.
    EXPECT_NE(before.find("Hall"), std::string::npos);
    EXPECT_EQ(StoreTest::dump(dir.file("Tessaro.sqlite")), before);
}

}  // namespace
