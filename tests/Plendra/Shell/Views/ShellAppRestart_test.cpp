#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../Store/StoreTestSupport.h"
#include "../FakeShellLibrary.h"
#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Controls/Views/TessaroImageButton.h"
#include "Effects/EffectEngine.h"
#include "Patch/Views/AddFixtureTableViewController.h"
#include "Patch/Views/CustomFixtureViewController.h"
#include "Presentation/Views/Presenter.h"
#include "RoadUi.h"
#include "Shell/Views/ShellApp.h"
#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"
#include "Store/TessaroFileManager.h"
#include "ViewsApp.h"

extern char** environ;

using namespace Plendra;

namespace {

constexpr const char* kPhase = "QOR_RESTART_PHASE";
constexpr const char* kHome = "QOR_RESTART_HOME";

// One start of the program over the home its test keeps for every start: the data folder,
// the cloud framework's config folder and the tablet's window, made and ended as the app is.
struct Start {
    std::shared_ptr<ShellTest::FakeLibrary> library = std::make_shared<ShellTest::FakeLibrary>();
    std::unique_ptr<ShellApp> app;

    explicit Start(const std::string& home) {
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("PLENDRA_IDIOM", "tablet", 1);
        ShellViewsTest::application();
        app = std::make_unique<ShellApp>(QStringLiteral(QOR_BUILD_DIR "/Plendra/Resources"),
                                         MainWindow::Versions{"1.0", "1", {}},
                                         [this](AppModels&) { return library; });
        EXPECT_TRUE(app->start()) << app->startError();
        app->window()->resize(1280, 800);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(app->window()));
        EXPECT_TRUE(app->assembly().files()->waitUntilLoaded(std::chrono::seconds(20)));
        settle();
    }
    // The app quits: its termination steps, then the window and the assembly go.
    ~Start() {
        while (presenter().unwind()) {
        }
        app->terminate();
        app.reset();
    }
    ProjectManager& store() { return app->assembly().store(); }
    Presenter& presenter() { return *app->window()->presenter(); }
    FixtureArrangerViewController* openCanvas() {
        auto* canvas = dynamic_cast<FixtureArrangerViewController*>(
            presenter().perform(QStringLiteral("FixtureArrangerSegue"), nullptr));
        settle();
        return canvas;
    }
    void menu(int row) {
        app->menu().select(0, row);
        settle();
    }
    static void settle() {
        for (int i = 0; i < 8; ++i) {
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
        }
        QTest::qWait(50);
        for (int i = 0; i < 8; ++i) {
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
        }
    }
};

// Runs this test again in a process of its own as the given phase, over `home`.
void runPhase(const std::string& phase, const std::string& home) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    std::vector<std::string> env{std::string(kPhase) + "=" + phase,
                                 std::string(kHome) + "=" + home};
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        if (entry.rfind(kPhase, 0) != 0 && entry.rfind(kHome, 0) != 0) env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string brief = "--gtest_brief=1";
    char* argv[] = {self.data(), filter.data(), brief.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the " << phase << " start failed (above)";
}

// The phase this process runs; empty in the test's own process.
std::string phase() {
    const char* p = std::getenv(kPhase);
    return p ? p : "";
}

std::string storeFile(const std::string& home) { return home + "/data/Plendra/Tessaro.sqlite"; }

// Every stored row, table by table, as the sqlite3 tool shows them; the project cards' cached
// pictures left out (the list draws one anew where it finds none), and the fixtures' places
// taken from the first one's: each quit centres the arrangement anew in the window, to the
// nearest whole point.
std::string rows(const std::string& home) {
    const std::string copy = home + "/rows.sqlite";
    StoreTest::run("sqlite3 " + StoreTest::quoted(storeFile(home)) + " \".backup " +
                   StoreTest::quoted(copy) + "\"");
    StoreTest::sql(
        copy,
        "UPDATE TessaroProject SET projectImage = NULL; CREATE TABLE origin AS SELECT "
        "xPosition AS x, yPosition AS y FROM TessaroFixture ORDER BY id LIMIT 1; "
        "UPDATE TessaroFixture SET xPosition = round(xPosition - (SELECT x FROM "
        "origin), 1), yPosition = round(yPosition - (SELECT y FROM origin), 1); DROP TABLE "
        "origin");
    const std::string shown = StoreTest::dump(copy);
    std::filesystem::remove(copy);
    return shown;
}

// One add through the kind's button, the options chosen row by row, then Add.
void add(PlendraRoad::RoadUi& ui, const char* kind,
         const std::vector<std::pair<int, QString>>& options) {
    ASSERT_TRUE(ui.click(ui.find(QString::fromLatin1(kind)))) << kind;
    ASSERT_TRUE(ui.waitFor([&] { return ui.find("addFixtureTableView"); }, 3000));
    for (const auto& [row, option] : options) {
        ASSERT_TRUE(ui.clickRow(ui.find<QAbstractItemView>("addFixtureTableView"), row));
        QAbstractItemView* list = nullptr;
        ASSERT_TRUE(ui.waitFor(
            [&] { return (list = ui.find<QAbstractItemView>("customFixturesTableView")); }, 3000));
        ASSERT_GE(ui.clickItem(list, option), 0) << option.toStdString();
        ASSERT_TRUE(ui.waitFor([&] { return ui.find("addFixtureTableView"); }, 3000));
    }
    ui.click(ui.find("addButton"));
    ASSERT_TRUE(ui.waitFor([&] { return !ui.find("addFixtureTableView"); }, 3000));
    Start::settle();
}

// A custom fixture of five channels, made in its editor and added.
void addCustom(PlendraRoad::RoadUi& ui) {
    ASSERT_TRUE(ui.click(ui.find("addCustomButton")));
    CustomFixtureViewController* editor = nullptr;
    ASSERT_TRUE(ui.waitFor(
        [&] {
            return (editor = ui.find<CustomFixtureViewController>("CustomFixtureViewController"));
        },
        3000));
    for (QWidget* b :
         {editor->redChannelButton, editor->greenChannelButton, editor->blueChannelButton,
          editor->whiteChannelButton, editor->amberChannelButton}) {
        ui.click(b);
        Start::settle();
    }
    ui.click(editor->acceptButton);
    Start::settle();
    auto* screen = ui.find<AddFixtureTableViewController>("AddFixtureTableViewController");
    ASSERT_TRUE(screen);
    ui.click(screen->addButton);
    ASSERT_TRUE(ui.waitFor([&] { return !ui.find("addFixtureTableView"); }, 10000));
    Start::settle();
}

// The lines of `now` not in `before` and those of `before` gone: what changed.
std::string changes(const std::string& before, const std::string& now) {
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    const auto a = lines(before), b = lines(now);
    std::string out;
    for (const auto& line : a)
        if (std::find(b.begin(), b.end(), line) == b.end()) out += "- " + line + "\n";
    for (const auto& line : b)
        if (std::find(a.begin(), a.end(), line) == a.end()) out += "+ " + line + "\n";
    return out;
}

// The first start: a project with fixtures of three kinds (one custom), scenes, triggers, a
// layer, a favourite, a palette colour, a group and a second area, values at their edges.
void firstStart() {
    Start start(std::getenv(kHome));
    ProjectManager& pm = start.store();
    pm.createProject("Hall");
    pm.projectPosition = 0;
    ASSERT_TRUE(start.openCanvas());
    start.menu(1);
    PlendraRoad::RoadUi ui(start.app->window(), {});
    add(ui, "addColourButton", {{0, "4"}, {1, "RGB"}});
    add(ui, "addMatrixButton", {{0, "RGB"}, {1, "8"}, {2, "4"}});
    addCustom(ui);
    auto fixtures = pm.allFixturesOfCurrentAreas();
    ASSERT_EQ(fixtures.size(), 6u);
    // The scenes' settings, at their edges.
    TessaroScene* first = pm.currentScene;
    ASSERT_TRUE(first);
    first->setLoop(32767);
    first->setPort(-1);
    pm.addScene("Nuit \xc3\xa9t\xc3\xa9 \xe6\x9d\xb1");
    TessaroScene* night = pm.currentScene;
    night->setJumpToScene(first);
    night->setWriteToStandAlone(false);
    auto* trigger = pm.context().insert<TessaroCalendarTrigger>();
    trigger->setTriggerTimeType(1);
    trigger->setTriggerTime(-1'800'000);
    trigger->setDayType(1);
    trigger->setDayParam1(11);
    trigger->setDayParam2(30);
    trigger->setRepeatingTimeInterval(0);
    trigger->setRepeatingStopTime(86'340'000);
    night->addCalendarTriggersObject(trigger);
    auto* second = pm.context().insert<TessaroCalendarTrigger>();
    second->setTriggerTime(0);
    second->setDayType(3);
    second->setDayParam1(6);
    second->setDayParam2(0);
    second->setStartMonth(0);
    second->setEndMonth(11);
    night->addCalendarTriggersObject(second);
    pm.saveContext();
    // A layer with its parameters at their edges, kept as a favourite; a palette colour; a
    // group; a second area.
    pm.createLayer(2);
    TessaroLayer* layer = pm.currentLayer;
    ASSERT_TRUE(layer);
    layer->setFadeIn(-1);
    layer->setSpeedPercent(-32768);
    layer->setScale(32767);
    layer->setName("");
    for (auto* f : fixtures) layer->addFixtureObject(f);
    pm.saveContext();
    pm.storeLayerAsFavorite(*layer);
    ColorMix colour = pm.defaultColorMix;
    colour.green = 128.5;
    pm.addColorMix(colour, 2, true);
    ASSERT_TRUE(pm.createGroupFromSelection({fixtures[3], fixtures[0]}, "Front"));
    pm.addArea("Roof", 0);
    pm.saveContext();
    start.menu(0);
    pm.projectPosition = 0;
    ASSERT_TRUE(start.openCanvas());
    start.menu(1);
}

// A later start: the project opened and each main screen shown, then the app quits.
void laterStart() {
    Start start(std::getenv(kHome));
    ProjectManager& pm = start.store();
    pm.fetchProjects();
    pm.projectPosition = 0;
    ASSERT_TRUE(start.openCanvas());
    start.menu(1);
    // A fixture whose library could not be read is not drawn.
    const size_t unread = start.app->assembly().files()->unreadableLibraries().size();
    EXPECT_EQ(start.app->assembly().engine().fixtureModel.views().size(), 6u - unread);
    start.menu(2);
    start.menu(3);
    start.menu(1);
}

// Runs this process's phase when it is one; false in the test's own process.
bool ranPhase() {
    const std::string p = phase();
    if (p == "first") firstStart();
    if (p == "again") laterStart();
    return !p.empty();
}

}  // namespace

// Each test starts the program several times over one home, each start in a process of its
// own that runs the test as that start (a phase).
class ShellAppRestart : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v sqlite3 >/dev/null") != 0) GTEST_SKIP() << "no sqlite3 tool";
        phaseRun = ranPhase();
    }
    std::string folder() const { return home.path.string(); }
    // The first start, and the rows it left.
    std::string startFirst() {
        runPhase("first", folder());
        return rows(folder());
    }
    void startAgain() { runPhase("again", folder()); }

    StoreTest::TempFolder home;
    bool phaseRun = false;
};

// A designer's project made at a first start, then opened at each later start and the app
// quit again: what the store holds is what it held when the designer left.
TEST_F(ShellAppRestart, AReopenedProjectKeepsWhatTheDesignerLeft) {
    if (phaseRun) return;
    const std::string left = startFirst();
    ASSERT_FALSE(left.empty());
    startAgain();
    const std::string second = rows(folder());
    EXPECT_EQ(changes(left, second), "");
    startAgain();
    EXPECT_EQ(changes(second, rows(folder())), "");
}

// The custom fixture's library file unreadable at one start (the designer is told) and whole
// again at the next: the fixture is drawn where it stood among the others, though the canvas
// was fitted without it meanwhile.
TEST_F(ShellAppRestart, AFixtureUndrawnAtOneStartKeepsItsPlaceAmongTheOthers) {
    if (phaseRun) return;
    const std::string left = startFirst();
    const std::string custom = home.file("data/Plendra/Documents/FYXLibrary/RGBWA.fyx2");
    const std::string kept = home.file("RGBWA.fyx2");
    std::filesystem::copy_file(custom, kept);
    std::ofstream(custom, std::ios::trunc) << "not a library";
    startAgain();
    std::filesystem::copy_file(kept, custom, std::filesystem::copy_options::overwrite_existing);
    startAgain();
    EXPECT_EQ(changes(left, rows(folder())), "");
}
