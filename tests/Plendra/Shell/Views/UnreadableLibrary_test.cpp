#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <filesystem>
#include <fstream>

#include "../../Store/StoreTestSupport.h"
#include "../OwnProcess.h"
#include "CanvasApp.h"
#include "Effects/EffectEngine.h"
#include "Patch/Views/AddFixtureTableViewController.h"
#include "RoadUi.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"
#include "ViewsApp.h"

using namespace Plendra;
namespace fs = std::filesystem;

namespace {

using Size = ShellTest::WindowSize;

struct UnreadableLibraryAt : ::testing::TestWithParam<Size> {};

std::string libraryFolder(const std::string& dataHome) {
    return dataHome + "/Plendra/Documents/FYXLibrary";
}

// Garbage over the RGB library file, as a damaged disk or a bad copy leaves it.
void damageRGB(const std::string& dataHome) {
    fs::create_directories(libraryFolder(dataHome));
    std::ofstream(libraryFolder(dataHome) + "/RGB.fyx2", std::ios::binary)
        << std::string(3000, '\x5a') << "not a fixture library";
}

// The visible message box of that objectName, or null.
QMessageBox* shownBox(const QString& name) {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            if (name.isEmpty() || box->objectName() == name) return box;
    return nullptr;
}

// The program over a data folder `prepare` made, at one size; the store read with sqlite3.
struct Job : ShellTest::CanvasApp {
    PlendraRoad::RoadUi ui;
    Job(const Size& s, bool openCanvas, const std::function<void(const std::string&)>& prepare)
        : CanvasApp(ShellViewsTest::application(), s.phone, s.size, openCanvas, prepare),
          ui(app->window(), {}) {}
    std::string sql(const std::string& statement) {
        return StoreTest::sql(store().storePath(), statement);
    }
    size_t drawn() { return app->assembly().engine().fixtureModel.views().size(); }
    // A box that must show within 5 s.
    QMessageBox* waitForBox(const QString& name) {
        QMessageBox* box = nullptr;
        ui.waitFor([&] { return (box = shownBox(name)) != nullptr; }, 5000);
        return box;
    }
};

// A damaged library file: the window says at start which file and why, the add-fixture screen
// says it where RGB is offered, and the add of four RGB fixtures is refused with the reason;
// the store holds no fixture. Another type still adds.
OWN_PROCESS_TEST_P(UnreadableLibraryAt, ADamagedFileIsToldAndItsTypeAddsNothing) {
    Job job(param, false, damageRGB);
    QMessageBox* start = job.waitForBox("UnreadableLibraryAlert");
    ASSERT_TRUE(start) << job.ui.describe();
    const std::string said = start->informativeText().toStdString();
    EXPECT_NE(said.find("\"RGB.fyx2\" could not be read"), std::string::npos) << said;
    EXPECT_NE(said.find("damaged"), std::string::npos) << said;
    start->accept();
    job.settle();

    job.store().createProject("Hall");
    job.store().projectPosition = 0;
    job.canvas = dynamic_cast<FixtureArrangerViewController*>(
        job.presenter().perform(QStringLiteral("FixtureArrangerSegue"), nullptr));
    ASSERT_TRUE(job.canvas);
    job.settle();
    job.menu(1);
    job.ui.click(job.ui.find("addColourButton"));
    ASSERT_TRUE(job.ui.waitFor([&] { return job.ui.find("addFixtureTableView"); }, 3000));
    auto* rows = job.ui.find<QAbstractItemView>("addFixtureTableView");
    for (const auto& [row, option] : std::vector<std::pair<int, QString>>{{0, "4"}, {1, "RGB"}}) {
        ASSERT_TRUE(job.ui.clickRow(rows, row));
        QAbstractItemView* list = nullptr;
        ASSERT_TRUE(job.ui.waitFor(
            [&] { return (list = job.ui.find<QAbstractItemView>("customFixturesTableView")); },
            3000));
        ASSERT_GE(job.ui.clickItem(list, option), 0) << option.toStdString();
        ASSERT_TRUE(job.ui.waitFor([&] { return job.ui.find("addFixtureTableView"); }, 3000));
        rows = job.ui.find<QAbstractItemView>("addFixtureTableView");
    }
    auto* warning = job.ui.find<QLabel>("warningLabel");
    ASSERT_TRUE(warning);
    EXPECT_TRUE(warning->text().contains("\"RGB.fyx2\" could not be read"))
        << warning->text().toStdString();
    job.ui.click(job.ui.find("addButton"));
    QMessageBox* refused = job.waitForBox("");
    ASSERT_TRUE(refused) << job.ui.describe();
    EXPECT_TRUE(refused->informativeText().contains("No RGB fixture was added"))
        << refused->informativeText().toStdString();
    refused->accept();
    job.settle();
    EXPECT_EQ(job.sql("SELECT count(*) FROM TessaroFixture"), "0\n");
    EXPECT_EQ(job.drawn(), 0u);
}

// Entries of the library folder named like library files that no load reads, a pipe and a copy
// whose extension is in capitals, are named at start with why; the libraries still load.
OWN_PROCESS_TEST_P(UnreadableLibraryAt, EntriesNoLoadReadsAreToldAtStart) {
    Job job(param, false, [](const std::string& dataHome) {
        fs::create_directories(libraryFolder(dataHome));
        ASSERT_EQ(::mkfifo((libraryFolder(dataHome) + "/Pipe.fyx2").c_str(), 0600), 0);
        fs::copy_file(QOR_BUILD_DIR "/Plendra/Resources/FYXLibrary/Generic/RGBW.fyx2",
                      libraryFolder(dataHome) + "/Spot.FYX2");
    });
    QMessageBox* start = job.waitForBox("UnreadableLibraryAlert");
    ASSERT_TRUE(start) << job.ui.describe();
    const std::string said = start->informativeText().toStdString();
    EXPECT_NE(said.find("\"Pipe.fyx2\" in the fixture library folder is not read: it is a pipe"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("\"Spot.FYX2\" in the fixture library folder is not read"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("could not be read"), std::string::npos) << said;
    start->accept();
    job.settle();
    EXPECT_EQ(job.app->assembly().files()->fyxLibraries().size(), 4u);
}

// A project that holds RGB fixtures (two in its area, one an older add left in no area) opens
// over the damaged file with one notice naming them and the file; once the file is good again,
// A project "Hall" of `count` RGB fixtures named `name` and their number, the first
// `inArea` of them in its area, over a damaged RGB library file.
void storeFixturesOfDamagedFile(const std::string& dataHome, size_t count, size_t inArea,
                                const std::string& name) {
    damageRGB(dataHome);
    ProjectManager pm(dataHome + "/Plendra/Tessaro.sqlite");
    ASSERT_TRUE(pm.openStore());
    pm.createProject("Hall");
    using C = CHANNEL_TYPE;
    for (size_t i = 0; i < count; ++i)
        pm.createFixture({C::RED, C::GREEN, C::BLUE}, AddFixtureType::COLOUR, 1, 1, true, 3, 2,
                         int64_t(i), true);
    auto fixtures =
        pm.context().fetchAll<TessaroFixture>().value_or(std::vector<TessaroFixture*>{});
    ASSERT_EQ(fixtures.size(), count);
    for (size_t i = 0; i < count; ++i) fixtures[i]->setName(name + std::to_string(i + 1));
    for (size_t i = 0; i < inArea; ++i) pm.currentAreas.front()->addFixturesObject(fixtures[i]);
    pm.saveContext();
}

// The start notice answered, the project opened on the canvas: the notice of the fixtures
// it cannot draw (null when none shows).
QMessageBox* openOnUndrawnNotice(Job& job) {
    if (QMessageBox* start = job.waitForBox("UnreadableLibraryAlert")) start->accept();
    job.settle();
    job.store().projectPosition = 0;
    job.canvas = dynamic_cast<FixtureArrangerViewController*>(
        job.presenter().perform(QStringLiteral("FixtureArrangerSegue"), nullptr));
    if (!job.canvas) return nullptr;
    job.settle();
    return job.waitForBox("UndrawnFixturesAlert");
}

// A project of many fixtures of an unreadable file names them all: the notice scrolls the
// list and keeps its buttons on the screen.
OWN_PROCESS_TEST_P(UnreadableLibraryAt, ANoticeNamingManyFixturesKeepsItsButtonsOnTheScreen) {
    auto prepare = [](const std::string& dataHome) {
        storeFixturesOfDamagedFile(dataHome, 150, 150, "Facade wash, north side, bay ");
    };
    Job job(param, false, prepare);
    QMessageBox* notice = openOnUndrawnNotice(job);
    ASSERT_TRUE(notice) << job.ui.describe();
    EXPECT_NE(notice->informativeText().toStdString().find("bay 150"), std::string::npos);
    const QRect screen = notice->screen()->availableGeometry();
    // Placed over a window wider than the test's screen, the box may pass its edge: its size
    // fits it.
    EXPECT_LE(notice->frameGeometry().height(), screen.height());
    EXPECT_LE(notice->frameGeometry().width(), screen.width());
    for (QAbstractButton* button : notice->buttons()) {
        const QPoint centre = button->mapTo(notice, button->rect().center());
        EXPECT_TRUE(screen.contains(notice->mapToGlobal(centre))) << button->text().toStdString();
    }
    EXPECT_TRUE(notice->findChild<QScrollArea*>());
    notice->accept();
}

// Try Again draws all three, the one of no area in the first area, as the store says.
OWN_PROCESS_TEST_P(UnreadableLibraryAt, HeldFixturesAreNamedAndDrawnOnceTheirLibraryLoads) {
    // Without a canvas the store keeps them in no area: two are put in the area.
    auto prepare = [](const std::string& dataHome) {
        storeFixturesOfDamagedFile(dataHome, 3, 2, "Front ");
    };
    Job job(param, false, prepare);
    ASSERT_EQ(job.sql("SELECT count(*) FROM TessaroFixture WHERE area IS NULL"), "1\n");
    QMessageBox* notice = openOnUndrawnNotice(job);
    ASSERT_TRUE(notice) << job.ui.describe();
    const std::string said = notice->informativeText().toStdString();
    EXPECT_NE(said.find("3 fixtures"), std::string::npos) << said;
    EXPECT_NE(said.find("\"RGB.fyx2\""), std::string::npos) << said;
    for (const char* name : {"Front 1", "Front 2", "Front 3"})
        EXPECT_NE(said.find(name), std::string::npos) << name << " in " << said;
    int notices = 0;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == "UndrawnFixturesAlert" && w->isVisible()) ++notices;
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(job.drawn(), 0u);
    // The adopted fixture is stored in the first area.
    EXPECT_EQ(job.sql("SELECT count(*) FROM TessaroFixture WHERE area IS NULL"), "0\n");

    // The damaged file replaced by a good copy, then Try Again.
    fs::copy_file(QOR_BUILD_DIR "/Plendra/Resources/FYXLibrary/Generic/RGB.fyx2",
                  libraryFolder(job.data.file("data")) + "/RGB.fyx2",
                  fs::copy_options::overwrite_existing);
    auto* retry = notice->findChild<QPushButton*>("tryAgainButton");
    ASSERT_TRUE(retry);
    job.ui.click(retry);
    EXPECT_TRUE(job.ui.waitFor([&] { return job.drawn() == 3; }, 10000)) << job.drawn();
    EXPECT_FALSE(shownBox("UndrawnFixturesAlert"));
    EXPECT_EQ(job.sql("SELECT count(DISTINCT area) FROM TessaroFixture"), "1\n");
    EXPECT_EQ(job.sql("SELECT name FROM TessaroArea WHERE id = (SELECT area FROM TessaroFixture "
                      "WHERE name = 'Front 3')"),
              "Global\n");
}

INSTANTIATE_TEST_SUITE_P(Sizes, UnreadableLibraryAt, ::testing::ValuesIn(ShellTest::kWindowSizes),
                         ShellTest::windowSizeName);

}  // namespace
