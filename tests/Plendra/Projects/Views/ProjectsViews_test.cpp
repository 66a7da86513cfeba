/*
 * Drives the project list screen, its cards, popovers and alerts against a real SQLite store and a
 * scripted cloud. Each test fills the store through the fixture, makes a screen, and acts by
 * clicks, keys or direct calls; it then compares what the screen shows with the project manager's
 * list, the database file and the counted cloud requests. Alerts and dialogs do not block, so a
 * test triggers one, lets events run, and finds it among the open widgets to answer it. The global
 * fyxLoadingInProgress outlives a test, so tests that open cards set it themselves.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QInputDialog>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../../Store/ScriptedCloud.h"
#include "../../Store/StoreTestSupport.h"
#include "Effects/EffectEngine.h"
#include "Ground/LocalizedTexts.h"
#include "HardwareLink/LightUpFixtureModel.h"
#include "Presentation/Views/ElidedLabel.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Projects/Views/DeleteProjectViewController.h"
#include "Projects/Views/LogInViewController.h"
#include "Projects/Views/NimbrelViewController.h"
#include "Projects/Views/ProjectCell.h"
#include "Projects/Views/ProjectListModel.h"
#include "Projects/Views/ProjectPreview.h"
#include "Projects/Views/ProjectViewController.h"
#include "Projects/Views/StoreAlerts.h"
#include "ProjectsViewsApp.h"
#include "Stage/FixtureViewModel.h"
#include "Store/SortedQueries.h"
#include "Store/StoreEntities.h"
#include "Store/TessaroFileManager.h"
#include "Wayfernlink/WayfernUserDefaultsManager.h"
#include "Wayfernlink/WayfernWebLoginViewModel.h"
#include "Writers/ProjectXMLDocuments.h"
#include "support/QtWaitAssert.h"
#include "support/ShownToolTip.h"

using namespace Plendra;

// Fontconfig keeps its caches until exit, and so does D-Bus under a real X server.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its plain C name, hence the extern "C" above; each
    // line of the string names a library whose leaks it leaves out of its report.
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace {

// Tests add or subtract small amounts from this date to fix the order of the cards: the larger
// date comes first, so kDate stands before kDate - 10.
constexpr double kDate = 1772600767;

// Counts the requests a screen makes of the sign-in and sends none. What it does not override,
// such as setIsLoggedIn() and askTokenAfterLoginView(), still runs as in the base class, so tests
// can bring about a sign-in or a failed answer without a network.
struct FakeSignIn : Wayfernlink::WayfernWebLoginViewModel {
    int logouts = 0, checks = 0, logins = 0;
    void logoutFromWayfern() override { ++logouts; }
    void checkIfTokenIsValid() override { ++checks; }
    void askAccessTokenWithRefreshToken() override {}
    void loginToWayfern() override { ++logins; }
};

// GoogleTest makes a new fixture for each test, so every test starts with an empty store and
// zeroed counters. The members are initialised in the order they are declared and destroyed in
// reverse, which the later ones rely on, being built from the earlier ones.
class StoreScreens : public ::testing::Test {
protected:
    // This has to be the first member: widgets need the application object, and application() also
    // points the sign-in's saved values at a temporary folder before anything reads them.
    QApplication& app = ProjectsViewsTest::application();
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    StoreTest::ScriptedCloud sc{pm};
    TessaroWayfernProjectManager cloud = sc.manager(pm);
    std::shared_ptr<FakeSignIn> signIn = std::make_shared<FakeSignIn>();
    EffectEngine engine{pm};
    LightUpFixtureModel light{engine};
    FixtureViewModel canvas{pm, engine.fixtureModel, engine.fixturePainter};

    // Inserts a project and saves it. The fixture count is per area, so project("Hall", kDate, 2,
    // 5) makes ten fixtures, with shapes running from 1 to 5 in each area. It does not itself put
    // the project into pm.tessaroProjects, so tests that need that list current call
    // pm.fetchProjects() afterwards.
    TessaroProject* project(const std::string& name, double date, int areas = 0, int fixtures = 0) {
        auto* p = pm.context().insert<TessaroProject>();
        p->setName(name);
        p->setDate(date);
        for (int a = 0; a < areas; ++a) {
            auto* area = pm.context().insert<TessaroArea>();
            area->setColor(a);
            area->setDateCreated(date + a);
            p->addAreasObject(area);
            for (int f = 0; f < fixtures; ++f) {
                auto* fixture = pm.context().insert<TessaroFixture>();
                fixture->setShape(int16_t(1 + f % 5));
                fixture->setSize(2);
                fixture->setRows(2);
                fixture->setColumns(3);
                // Fixtures of one area stand 150 apart in a row and each area has its own row 100
                // lower, so no two share a position.
                fixture->setXPosition(float(200 + 150 * f));
                fixture->setYPosition(float(200 + 100 * a));
                area->addFixturesObject(fixture);
            }
        }
        pm.saveContext();
        return p;
    }
    // Makes a list screen that the caller owns and has to show. With signInPage false the page
    // factory returns null, as when no sign-in page can be made. A manager passed in takes the
    // place of the fixture's cloud and has to outlive the screen.
    std::unique_ptr<ProjectViewController> screen(std::function<bool()> localNetwork = {},
                                                  bool signInPage = true,
                                                  TessaroWayfernProjectManager* manager = nullptr) {
        auto s = std::make_unique<ProjectViewController>(
            pm, manager ? *manager : cloud, canvas, light, signIn,
            ProjectViewController::Links{.presenter = nullptr,
                                         .openLeftMenu = nullptr,
                                         .localNetworkAvailable = std::move(localNetwork),
                                         .makeSignInView = [signInPage](QWidget* container) {
                                             // signInPage is captured by value because the factory
                                             // is called long after this function has returned.
                                             // The container, as parent, owns the page.
                                             return signInPage ? new QWidget(container) : nullptr;
                                         }});
        s->resize(900, 600);
        return s;
    }
};

TEST_F(StoreScreens, TheListModelFollowsTheStore) {
    auto s = screen();
    // The tester listens to the model's signals and ends the program at the first one that does
    // not fit the model's contents, so the reload below is checked for its notifications as well
    // as its result.
    QAbstractItemModelTester tester(s->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(s->model()->rowCount(), 0);
    EXPECT_TRUE(s->cells().empty());
    project("Old", kDate - 100);
    project("New", kDate);
    pm.fetchProjects();
    s->reloadData();
    ASSERT_EQ(s->model()->rowCount(), 2);
    EXPECT_EQ(s->model()->index(0).data().toString(), "New");
    // The row's tag in the model and the tag on the card's options button have to agree, since
    // both stand for the same project.
    EXPECT_EQ(s->model()->index(1).data(ProjectListModel::TagRole).toLongLong(), 1);
    EXPECT_EQ(s->cells()[1]->projectOptionsButton->property("tag").toLongLong(), 1);
    EXPECT_EQ(s->cells()[0]->projectName->text(), "New");
}

TEST_F(StoreScreens, APreviewIsDrawnOnceStoredAsPngAndReadByPil) {
    project("Hall", kDate, 2, 5);
    auto s = screen();
    // The project was saved without a picture, so filling the list drew one. The count stays at 1
    // through the two reloads because the stored picture is used from then on.
    EXPECT_EQ(s->previewsDrawn(), 1);
    s->reloadData();
    s->reloadData();
    EXPECT_EQ(s->previewsDrawn(), 1);
    EXPECT_FALSE(s->cells()[0]->previewView->pixmap().isNull());
    const std::string file = dir.file("preview.png");
    // The sqlite3 tool reads the database file from another process, so the picture has to have
    // been saved and not merely be held in memory. The store has one project, so one file is
    // written.
    StoreTest::run("sqlite3 " + StoreTest::quoted(pm.storePath()) + " \"SELECT writefile('" + file +
                   "', projectImage) FROM TessaroProject\"");
    // The alpha check tells a drawn preview from an empty one: a fully transparent PNG would open
    // well and have a size, yet print False at the end.
    const std::string pil =
        StoreTest::run("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + file +
                       "'); im.load(); print(im.format, im.size[0] > 0, "
                       "any(a > 0 for a in im.getchannel('A').getdata()))\" 2>&1");
    EXPECT_EQ(pil, "PNG True True\n");
    // Cleared by another screen: the next fill draws it again.
    pm.projectsInOrder()[0]->setProjectImage(std::nullopt);
    s->reloadData();
    EXPECT_EQ(s->previewsDrawn(), 2);
}

TEST_F(StoreScreens, PreviewFrameAndScale) {
    const QSizeF screenSize(1280, 800);
    auto* empty = project("Empty", kDate, 1, 0);
    auto l = ProjectPreview::layout(areasInOrder(*empty), 160, screenSize);
    EXPECT_TRUE(l.views.empty());
    // The scale is the mean of the two sides' ratios to the preview's width: 1280 / 160 = 8 and
    // 800 / 160 = 5 give 6.5. With no fixtures the bounds are the whole screen divided by it,
    // about 196.9 by 123.1.
    EXPECT_DOUBLE_EQ(l.scale, (1280.0 / 160 + 800.0 / 160) * 0.5);
    EXPECT_EQ(l.bounds, QRectF(0, 0, 1280 / l.scale, 800 / l.scale));

    auto* left = project("Left", kDate, 1, 1);
    auto* fixture = left->areas()[0]->fixtures()[0];
    // A position left of the screen's edge shows that the bounds follow the fixture and are not
    // held at zero.
    fixture->setXPosition(-100);
    fixture->setYPosition(50);
    l = ProjectPreview::layout(areasInOrder(*left), 160, screenSize);
    ASSERT_EQ(l.views.size(), 1u);
    const auto f = l.views[0]->viewFrame;
    // Multiplied back by the scale, the bounds begin 600 before the fixture's frame on both axes.
    // The comparison allows a small error because the values went through a division.
    EXPECT_NEAR(l.bounds.x() * l.scale, f.x - 600, 1e-6);
    EXPECT_NEAR(l.bounds.y() * l.scale, f.y - 600, 1e-6);

    // Shapes: 1, 2 round; 3, 4 matrix or bar; 5 white square; others plain.
    struct Case {
        int16_t shape, rows, columns;
        TessaroTouchMoveShape view;
    };
    // Shapes 0 and 9 lie outside the known range on either side and have to keep whatever shape a
    // newly made view has, so the expected value is asked of make() and not written down.
    for (const auto& c : {Case{1, 1, 1, TessaroTouchMoveShape::Circle},
                          {2, 1, 1, TessaroTouchMoveShape::Circle},
                          {3, 2, 3, TessaroTouchMoveShape::Matrix},
                          {4, 1, 8, TessaroTouchMoveShape::Bar},
                          {5, 1, 1, TessaroTouchMoveShape::Square},
                          {0, 1, 1, TessaroTouchMoveView::make()->shape},
                          {9, 1, 1, TessaroTouchMoveView::make()->shape}}) {
        // One stored fixture is reused for all cases, so each has to set shape, rows and columns
        // together or it would inherit the values of the case before.
        fixture->setShape(c.shape);
        fixture->setRows(c.rows);
        fixture->setColumns(c.columns);
        auto view = ProjectPreview::makePreviewFixtureView(*fixture, 1, 0, 14, screenSize);
        EXPECT_EQ(view->shape, c.view) << c.shape;
        if (c.shape == 5) {
            EXPECT_EQ(view->fixtureFillColor, RgbaColor::white());
        }
        if (c.shape == 1) {
            // Coloured by the area's place (14 → the second colour), not its stored number.
            const auto& rgb = ProjectManager::areaColors()[1];
            EXPECT_EQ(view->selectedColor, (RgbaColor{rgb[0], rgb[1], rgb[2], 1}));
        }
    }
}

TEST_F(StoreScreens, AreaCirclesStopWhereTheyNoLongerFit) {
    // Circle i needs a width of 8 * i + 6: the first fits from 6 and the second from 14, so 13
    // still gives one. A width of 150 has room for many more, but no more are drawn than there are
    // areas, here 3.
    for (auto [width, drawn] : {std::pair{5.0, 0u}, {6.0, 1u}, {13.0, 1u}, {14.0, 2u}, {150.0, 3u}})
        EXPECT_EQ(ProjectCell::drawnCircleCount(3, width), drawn) << width;
    const std::vector<QColor> colours(4, QColor(255, 0, 0));
    // The width of 22 is exactly the right edge of the third circle, 8 * 2 + 6, so this also
    // checks that a circle touching the edge is still drawn.
    const QImage image = ProjectCell::drawAreaCircles(colours, QSize(22, 8));
    // Circles 0, 1 and 2 (right edge 22) are drawn; 3 (right edge 30) is not.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(image.pixelColor(8 * i + 3, 4), QColor(255, 0, 0)) << i;
    // Without colours the image is still made at the size asked for and stays transparent.
    EXPECT_EQ(ProjectCell::drawAreaCircles({}, QSize(22, 8)).pixelColor(3, 4).alpha(), 0);

    ProjectCell cell;
    EXPECT_EQ(cell.synchronizedImage->property("imageName"), "nimbrel-off");
    cell.isSynchronized = true;
    // Setting the flag alone changes no picture; the card shows the new state only after
    // updateSyncImage().
    EXPECT_EQ(cell.synchronizedImage->property("imageName"), "nimbrel-off");
    cell.updateSyncImage();
    EXPECT_EQ(cell.synchronizedImage->property("imageName"), "nimbrel_1");
    const QImage cloudImage = cell.synchronizedImage->pixmap().toImage();
    // The sample is taken in the middle of the cloud's width, one row above the last, where the
    // pixel has the plain tint and is not blended with the background.
    EXPECT_EQ(cloudImage.pixelColor(cloudImage.width() / 2, cloudImage.height() - 2),
              ProjectCell::kSynchronizedTint);
}

// Cards keep their size: a name wider than the card is cut with an ellipsis and its tooltip
// tells it whole, so two names alike at the start are told apart; the options button stays
// where a click reaches it.
TEST_F(StoreScreens, LongNamesAlikeAtTheStartAreToldApartOnTheirCards) {
    // The names cover several scripts, among them emoji made of surrogate pairs and right-to-left
    // text, since cutting a name has to work for each of them.
    const QString stems[] = {QString(6, QChar(0x5317)) + QStringLiteral("側の改修工事・照明計画 "),
                             QStringLiteral("Hall renovation, north wing, second floor, bay "),
                             QStringLiteral("🎆🎇✨🎆🎇✨🎆🎇✨🎆🎇✨🎆🎇✨ "),
                             QStringLiteral("مشروع إضاءة القاعة الكبرى في الجناح الشمالي ")};
    for (const QString& words : stems) {
        // Three repeats make the common start wider than a card, so the letter that tells the two
        // names apart falls in the part that is cut off.
        const QString stem = words.repeated(3);
        SCOPED_TRACE(stem.toStdString());
        // Removes the projects of the round before. The list is fetched first so that it holds
        // what the store holds, and the loop ends because each deletion takes the first entry out.
        pm.fetchProjects();
        while (!pm.tessaroProjects.empty()) pm.deleteProject(0);
        project((stem + QStringLiteral("A")).toStdString(), kDate);
        project((stem + QStringLiteral("B")).toStdString(), kDate - 10);
        auto s = screen();
        s->resize(390, 844);
        s->show();
        QApplication::processEvents();
        ASSERT_EQ(s->cells().size(), 2u);
        QStringList tips;
        for (ProjectCell* cell : s->cells()) {
            auto* name = dynamic_cast<ElidedLabel*>(cell->projectName);
            ASSERT_TRUE(name);
            EXPECT_TRUE(name->text().startsWith(stem));
            // text() keeps the whole name while shownText() is what fits on the card, so only the
            // latter ends with the ellipsis.
            EXPECT_TRUE(name->shownText().endsWith(QChar(0x2026)));
            EXPECT_TRUE(cell->rect().contains(name->geometry()));
            tips << shownToolTip(name);
            QWidget* options = cell->projectOptionsButton;
            const QPoint centre = options->geometry().center();
            EXPECT_TRUE(cell->rect().contains(options->geometry()));
            // childAt() returns the topmost visible child at a point, so this fails if the name or
            // another widget lies over the button, even when the button's own place is right.
            EXPECT_EQ(cell->childAt(centre), options);
        }
        // Project A has the later date and so stands first, which fixes the order of the tooltips.
        EXPECT_EQ(tips, (QStringList{stem + QStringLiteral("A"), stem + QStringLiteral("B")}));
    }
}

// The list scrolled down to a card, then the window narrowed to a phone's width and widened
// again: the cards flow into other rows, and the card at the top stays in sight.
TEST_F(StoreScreens, TheCardScrolledToStaysInSightAsTheWindowResizes) {
    // Each project is dated one below the one before, so card i shows "Project i"; sixty of them
    // make the list long enough to scroll at every size below.
    for (int i = 0; i < 60; ++i) project("Project " + std::to_string(i), kDate - i);
    pm.fetchProjects();
    auto s = screen();
    s->resize(1280, 800);
    s->show();
    // The layout has to run before card->y() means anything.
    QApplication::processEvents();
    auto* scroll = s->findChild<QScrollArea*>("projectsCollectionView");
    ASSERT_TRUE(scroll);
    ASSERT_EQ(s->cells().size(), 60u);
    ProjectCell* card = s->cells()[20];
    scroll->verticalScrollBar()->setValue(card->y());
    // A scroll bar cuts a value that is too large down to its maximum. This makes sure that the
    // card really reached the top, which takes enough rows below it.
    ASSERT_EQ(scroll->verticalScrollBar()->value(), card->y());
    for (const QSize size : {QSize(390, 844), QSize(1280, 800), QSize(700, 500)}) {
        s->resize(size);
        QApplication::processEvents();
        // The position is taken relative to the viewport, so it includes the scrolling; the whole
        // card has to be in view, not just an edge. The same card pointer is used after each
        // resize, so the cards have to be moved and not made anew.
        const QRect shown(card->mapTo(scroll->viewport(), QPoint(0, 0)), card->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(shown))
            << size.width() << "x" << size.height() << ": the card lies at " << shown.y();
    }
}

TEST_F(StoreScreens, OptionsPopoverClosesFirstAndItsAlertsDecide) {
    project("Hall", kDate);
    project("Stage", kDate - 10);
    auto s = screen();
    s->show();
    // The popover finds its project through the button it is given. Card 1 is "Stage", the older
    // of the two.
    s->deleteProjectPopUp(s->cells()[1]->projectOptionsButton);
    auto* popover = qobject_cast<PopoverWidget*>(s->presentedPopover());
    ASSERT_TRUE(popover);
    auto* options = qobject_cast<DeleteProjectViewController*>(popover->content());
    ASSERT_TRUE(options);
    EXPECT_EQ(options->project()->name(), "Stage");
    options->deleteProjectButton->click();
    QApplication::processEvents();
    // The popover may be gone or merely hidden by now; either counts as closed. It has to be
    // closed before the question is answered.
    EXPECT_FALSE(s->presentedPopover() && s->presentedPopover()->isVisible());
    ASSERT_TRUE(ProjectsViewsTest::press(ProjectsViewsTest::alertTitled("Delete Project"), "Keep"));
    EXPECT_EQ(pm.tessaroProjects.size(), 2u);

    // The same path is taken again from the start, since the first popover closed with its click,
    // and this time the question is answered with Delete.
    s->deleteProjectPopUp(s->cells()[1]->projectOptionsButton);
    options = qobject_cast<DeleteProjectViewController*>(
        qobject_cast<PopoverWidget*>(s->presentedPopover())->content());
    options->deleteProjectButton->click();
    QApplication::processEvents();
    ASSERT_TRUE(
        ProjectsViewsTest::press(ProjectsViewsTest::alertTitled("Delete Project"), "Delete"));
    ASSERT_EQ(pm.tessaroProjects.size(), 1u);
    EXPECT_EQ(s->cells().size(), 1u);
    // Reading the file shows that the deletion was saved, which the manager's list alone would not
    // prove.
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT name FROM TessaroProject"), "Hall\n");
}

// The cloud copy taken in ("Discard Changes") replaces the project under a question still open
// about it: the answer touches neither the copy nor another row, and says so.
TEST_F(StoreScreens, AQuestionAboutAReplacedProjectActsOnNoneAndTellsIt) {
    // All three actions ask before they act, so each leaves a time in which the project can be
    // replaced.
    for (const char* button : {"delete", "rename", "duplicate"}) {
        SCOPED_TRACE(button);
        // The loop runs over a copy of the list, so deleting objects cannot disturb the iteration.
        for (auto* p : std::vector<TessaroProject*>(pm.tessaroProjects))
            pm.context().deleteObject(p);
        pm.tessaroProjects.clear();
        pm.saveContext();
        auto* hall = project("Hall", kDate);
        hall->setOrbuid(std::string("uid-1"));
        project("Stage", kDate - 10);
        pm.saveContext();
        auto s = screen();
        s->show();
        s->deleteProjectPopUp(s->cells()[0]->projectOptionsButton);
        auto* options = qobject_cast<DeleteProjectViewController*>(
            qobject_cast<PopoverWidget*>(s->presentedPopover())->content());
        ASSERT_TRUE(options);
        // The options have to hold the old project at this point, or the replacement below would
        // test nothing.
        ASSERT_EQ(options->project(), hall);
        const std::string which = button;
        QPushButton* pressed = which == "delete"   ? options->deleteProjectButton
                               : which == "rename" ? options->editProjectButton
                                                   : options->duplicateProjectButton;
        pressed->click();
        QApplication::processEvents();
        // As the download does it: the copy comes in whole, then the old project goes.
        auto* copy = project("Hall", kDate + 5);
        // The copy has the name and orbuid of the old project, so neither tells the two apart: a
        // question that looked its project up again by one of them would act on the copy.
        copy->setOrbuid(std::string("uid-1"));
        pm.context().deleteObject(hall);
        pm.tessaroProjects.erase(
            std::find(pm.tessaroProjects.begin(), pm.tessaroProjects.end(), hall));
        pm.tessaroProjects.push_back(copy);
        pm.saveContext();
        // Renaming is asked in a text dialog, the other two in a message box, so the answers are
        // given in different ways.
        if (which == "rename") {
            auto* dialog = s->findChild<QInputDialog*>(QStringLiteral("StoreNameDialog"));
            ASSERT_TRUE(dialog);
            dialog->setTextValue("Foyer");
            dialog->accept();
            QApplication::processEvents();
        } else {
            ASSERT_TRUE(ProjectsViewsTest::press(
                ProjectsViewsTest::alertTitled(which == "delete" ? "Delete Project"
                                                                 : "Duplicate Project"),
                which == "delete" ? "Delete" : "Duplicate"));
        }
        QApplication::processEvents();
        // Unchanged rows rule out all three actions at once: a deletion would leave a name out, a
        // rename would show "Foyer", and a duplicate would add a third row.
        EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT name FROM TessaroProject ORDER BY name"),
                  "Hall\nStage\n");
        auto* told = ProjectsViewsTest::alertTitled("Warning");
        ASSERT_TRUE(told);
        EXPECT_TRUE(told->informativeText().contains("Hall"))
            << told->informativeText().toStdString();
        // Closes the warning so that the next round cannot find this one and take it for its own.
        ProjectsViewsTest::press(told, "OK");
    }
}

// The copy is made from the popover's project, whichever row is first by then, and is the
// newest row; cancelling makes none.
TEST_F(StoreScreens, DuplicateFromTheOptionsAddsTheCopyOnTop) {
    auto files = std::make_shared<TessaroFileManager>(
        dir.path.string(), dir.path.string(),
        [](const Tarnwick::FilePtr&, const std::shared_ptr<Tarnwick::FYXLibraryProtocol>&,
           int64_t) { return true; });
    ProjectXMLDocuments documents{pm, files};
    auto attached = pm.attach(documents);
    project("Hall", kDate);
    auto* stage = project("Stage", kDate - 10, 2, 3);
    for (auto* area : stage->areas())
        for (auto* fixture : area->fixtures()) fixture->setType(std::string("RGB"));
    // These bytes need not be a picture. They only have to be recognisable, as the copy is later
    // expected to carry the same ones.
    stage->setProjectImage(StoreBytes{1, 2, 3});
    pm.saveContext();
    auto s = screen();
    s->show();
    // Opens the options of card 1, presses Duplicate and gives the answer named. Card 1 is "Stage"
    // for both calls, since a cancelled copy changes no row. A failing ASSERT in here leaves only
    // the lambda, so the checks after each call still run.
    auto duplicate = [&](const char* answer) {
        s->deleteProjectPopUp(s->cells()[1]->projectOptionsButton);
        auto* options = qobject_cast<DeleteProjectViewController*>(
            qobject_cast<PopoverWidget*>(s->presentedPopover())->content());
        ASSERT_TRUE(options);
        EXPECT_EQ(options->project(), stage);
        options->duplicateProjectButton->click();
        QApplication::processEvents();
        ASSERT_TRUE(
            ProjectsViewsTest::press(ProjectsViewsTest::alertTitled("Duplicate Project"), answer));
        QApplication::processEvents();
    };
    duplicate("Cancel");
    EXPECT_EQ(s->cells().size(), 2u);
    duplicate("Duplicate");
    ASSERT_EQ(s->cells().size(), 3u);
    // The copy gets the suffix ".1" and stands above "Hall", although the project it was made from
    // is older than "Hall".
    EXPECT_EQ(s->cells()[0]->projectName->text(), "Stage.1");
    auto* copy = pm.projectsInOrder()[0];
    ASSERT_NE(copy, stage);
    EXPECT_EQ(copy->projectImage(), stage->projectImage());
    EXPECT_FALSE(copy->orbuid());
    size_t fixtures = 0;
    for (auto* area : copy->areas()) fixtures += area->fixtures().size();
    // Two areas with three fixtures each were copied: 2 * 3 = 6.
    EXPECT_EQ(fixtures, 6u);
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT name FROM TessaroProject ORDER BY name"),
              "Hall\nStage\nStage.1\n");
}

TEST_F(StoreScreens, RenamingToTheSameNameIsRefusedAndAsksAgain) {
    project("Hall", kDate);
    auto s = screen();
    s->show();
    // The target bundles the view model, the project and the widget that becomes the dialog's
    // parent, so the dialog can be opened here without going through the popover.
    DeleteProjectViewController::Target target{&s->viewModel(), pm.tessaroProjects[0], s.get()};
    DeleteProjectViewController::showEditNameAlert(target);
    auto* dialog = s->findChild<QInputDialog*>(QStringLiteral("StoreNameDialog"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->textValue(), "Hall");
    dialog->setTextValue("Hall");
    dialog->accept();
    QApplication::processEvents();
    ASSERT_TRUE(ProjectsViewsTest::press(ProjectsViewsTest::alertTitled("Project Name"), "Ok"));
    QApplication::processEvents();
    // The refused dialog may still be among the children while it waits to be deleted, so the
    // newest, which is the last, is used.
    auto dialogs = s->findChildren<QInputDialog*>(QStringLiteral("StoreNameDialog"));
    ASSERT_FALSE(dialogs.isEmpty());
    dialogs.back()->setTextValue("Foyer");
    dialogs.back()->accept();
    QApplication::processEvents();
    EXPECT_EQ(pm.tessaroProjects[0]->name(), "Foyer");
    EXPECT_EQ(s->cells()[0]->projectName->text(), "Foyer");
}

TEST_F(StoreScreens, SignOutAnswersAndTheCloudButton) {
    project("A", kDate);
    project("B", kDate - 1);
    // Stands in for the web page and counts how often the model closes it. It is declared before
    // the attachment and the screen, so it outlasts both.
    struct SignInPage : Wayfernlink::WayfernWebLoginViewModel::WebView {
        void showLoginView() override {}
        void closeWebView() override { ++closed; }
        void clearWebSession() override {}
        int closed = 0;
    } page;
    const auto attached = signIn->attach(page);
    auto s = screen();
    s->show();
    EXPECT_FALSE(s->nimbrelButton->property("signedIn").toBool());
    s->nimbrelButtonAction();
    // Pressing the cloud button while signed out starts a login and puts the page in place of the
    // button; going back reverses both and closes the page.
    EXPECT_EQ(signIn->logins, 1);
    EXPECT_TRUE(s->webViewContainer->isVisible());
    EXPECT_FALSE(s->nimbrelButton->isVisible());
    s->backButtonAction();
    EXPECT_FALSE(s->webViewContainer->isVisible());
    EXPECT_TRUE(s->nimbrelButton->isVisible());
    EXPECT_EQ(page.closed, 1);
    // The model hides the page too (here at an answer address that is not this sign-in's).
    s->nimbrelButtonAction();
    signIn->askTokenAfterLoginView("intent://tessaro?code=c&state=none");
    EXPECT_FALSE(s->webViewContainer->isVisible());
    EXPECT_TRUE(s->nimbrelButton->isVisible());
    EXPECT_EQ(page.closed, 2);
    // That sign-in failed: the designer is told, once; a failure nobody asked for is not.
    auto signInFailures = [&s] {
        int n = 0;
        for (auto* b : s->findChildren<QMessageBox*>())
            n += b->informativeText() ==
                 QStringLiteral("The cloud sign-in did not succeed. Please try again.");
        return n;
    };
    EXPECT_EQ(signInFailures(), 1);
    // The same answer comes again, but now no sign-in is under way, so the count has to stay at 1.
    signIn->askTokenAfterLoginView("intent://tessaro?code=c&state=none");
    EXPECT_EQ(signInFailures(), 1);

    // A sign-in page that cannot be made is told, and no empty page is shown.
    {
        // This second screen shares the sign-in model with the first. It lives only in this block,
        // so it is gone before the sign-in below, whose requests are counted for one screen.
        auto bare = screen({}, false);
        bare->show();
        bare->nimbrelButtonAction();
        EXPECT_FALSE(bare->webViewContainer->isVisible());
        EXPECT_TRUE(bare->nimbrelButton->isVisible());
        // The count still comes from the two presses on the first screen: without a page no login
        // is started.
        EXPECT_EQ(signIn->logins, 2);
        QMessageBox* told = nullptr;
        for (auto* b : bare->findChildren<QMessageBox*>())
            if (b->informativeText().startsWith(QStringLiteral("The cloud sign-in page"))) told = b;
        EXPECT_TRUE(told);
    }

    signIn->setIsLoggedIn(true);
    EXPECT_TRUE(s->nimbrelButton->property("signedIn").toBool());
    // Both projects were made locally and have no cloud copy yet, so signing in uploads each of
    // them once.
    EXPECT_EQ(sc.count("upload"), 2u);
    EXPECT_EQ(sc.count("list"), 2u);  // before the uploads, and after them
    EXPECT_EQ(pm.tessaroProjects.size(), 2u);

    s->showRemoveLocalProjectsAlert();
    ASSERT_TRUE(
        ProjectsViewsTest::press(ProjectsViewsTest::alertTitled("Remove Projects"), "Keep"));
    EXPECT_EQ(pm.tessaroProjects.size(), 2u);
    s->showRemoveLocalProjectsAlert();
    ASSERT_TRUE(
        ProjectsViewsTest::press(ProjectsViewsTest::alertTitled("Remove Projects"), "Delete"));
    EXPECT_TRUE(pm.tessaroProjects.empty());
    EXPECT_TRUE(s->cells().empty());
    // Removing the local projects sends no delete request, so the copies uploaded above stay in
    // the cloud.
    EXPECT_EQ(sc.count("delete"), 0u);
}

// An account of a long name and address keeps the popover narrower than a phone's window:
// they end with an ellipsis, their tooltips tell them whole, and the sign-out button stays
// where a click reaches it.
TEST_F(StoreScreens, AccountPopoverOfALongNameAndAddressFitsAPhone) {
    // The values go to the folder that ProjectsViewsTest::application() chose, so a user's own
    // saved account is not touched.
    Wayfernlink::WayfernUserDefaultsManager defaults;
    const QString first = QStringLiteral("Maximiliane-Wilhelmina Theodora").repeated(2);
    const QString mail = QStringLiteral("lighting.designer.").repeated(6) + "@example.invalid";
    defaults.setFirstName(first.toStdString());
    defaults.setLastName("Lindqvist-Oyelaran");
    defaults.setMail(mail.toStdString());
    NimbrelViewController account(signIn, &defaults, [] {});
    // The minimum width is what a layout cannot go below, so this keeps long texts from forcing
    // the popover wider than 374, a window of 390 less 16.
    EXPECT_LE(account.minimumSizeHint().width(), 390 - 16);
    account.resize(300, account.sizeHint().height());
    account.show();
    QApplication::processEvents();
    for (QLabel* label : {account.userNameLabel, account.userMailLabel}) {
        SCOPED_TRACE(label->objectName().toStdString());
        // The labels are held as plain QLabel pointers; the cast reaches shownText() and fails if
        // a label that does not shorten its text were put in.
        auto* cut = dynamic_cast<ElidedLabel*>(label);
        ASSERT_TRUE(cut);
        EXPECT_TRUE(cut->shownText().endsWith(QChar(0x2026)));
        EXPECT_EQ(shownToolTip(label), label->text());
    }
    QWidget* button = account.disconnectButton;
    EXPECT_TRUE(account.rect().contains(button->geometry()));
    EXPECT_EQ(account.childAt(button->geometry().center()), button);
}

TEST_F(StoreScreens, AccountPopoverShowsTheUserAndClosesAtSignOut) {
    Wayfernlink::WayfernUserDefaultsManager defaults;
    defaults.setFirstName("Ada");
    defaults.setLastName("");
    defaults.setMail("ada@example.invalid");
    int dismissed = 0;
    NimbrelViewController account(signIn, &defaults, [&] { ++dismissed; });
    // The name is the first name, a space and the last name, so an empty last name leaves a space
    // at the end.
    EXPECT_EQ(account.userNameLabel->text(), "Ada ");
    EXPECT_EQ(account.userMailLabel->text(), "ada@example.invalid");
    EXPECT_TRUE(account.userDefaultsNoticeLabel->isHidden());
    {
        // A defaults file that is a link is not read: the popover says why no name shows.
        const std::string file =
            std::string(std::getenv("WAYFERNLINK_CONFIG_DIR")) + "/defaults.json";
        std::filesystem::remove(file);
        // The link can only be made once the ordinary file is gone, as create_symlink fails on a
        // name that exists.
        std::filesystem::create_symlink("/dev/null", file);
        NimbrelViewController unkept(signIn, &defaults, [] {});
        // The names saved above are not shown although the same defaults object is passed in: with
        // both parts empty only the joining space is left.
        EXPECT_EQ(unkept.userNameLabel->text(), " ");
        EXPECT_FALSE(unkept.userDefaultsNoticeLabel->isHidden());
        EXPECT_TRUE(unkept.userDefaultsNoticeLabel->text().contains("is a link"))
            << unkept.userDefaultsNoticeLabel->text().toStdString();
        // The link is removed again so that later tests can save to an ordinary file.
        std::filesystem::remove(file);
    }
    account.disconnectButton->click();
    EXPECT_EQ(signIn->logouts, 1);
    // One click has to do both: sign out through the model and ask the owner to close the popover.
    EXPECT_EQ(dismissed, 1);

    QString performed;
    LogInViewController landing(
        {.performSegue = [&](const QString& id) { performed = id; }, .openLeftMenu = nullptr});
    landing.show();
    // Showing the landing view is enough to make it move on; nothing is pressed.
    EXPECT_EQ(performed, "LogInSegue");
}

// F5 asks the cloud for the list once per press: held down, its repeats send no flood of
// listings, each of which also writes the store.
TEST_F(StoreScreens, F5HeldDownRefreshesOnce) {
    project("Hall", kDate);
    pm.fetchProjects();
    auto s = screen();
    s->show();
    s->activateWindow();
    // Shortcuts only work in the active window, so without this wait the key could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
    signIn->setIsLoggedIn(true);
    QApplication::processEvents();
    // Taken after the sign-in, which lists the projects by itself, so that only the listings
    // caused by the key are counted.
    const size_t before = sc.count("list");
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : s.get();
    QTest::keyPress(target, Qt::Key_F5);
    // The last argument marks each event as an automatic repeat, which is what a key held down
    // sends. QTest::keyPress() alone would give only separate presses.
    for (int repeat = 0; repeat < 5; ++repeat)
        qt_sendShortcutOverrideEvent(target, 0, Qt::Key_F5, Qt::NoModifier, QString(), true);
    QTest::keyRelease(target, Qt::Key_F5);
    QApplication::processEvents();
    EXPECT_EQ(sc.count("list"), before + 1);
}

// Under the canvas the list is hidden; a sign-in notice there (the token checked again as the
// app comes back to the front) would sync and so save the store, keeping edits the designer
// has not confirmed past a later Cancel. The list syncs once it shows again.
// The token is checked again on the return to the front only, however the way back passes
// Inactive; a window that only took the focus back from another has not been away, and a
// check there would sync and save the store at every click into the window.
TEST_F(StoreScreens, TheTokenIsCheckedOnTheReturnToTheFrontOnly) {
    auto s = screen();
    s->show();
    using S = Qt::ApplicationState;
    // Each case lists the states in the order they arrive and the number of checks they should
    // cause. In the last one the app comes back from Suspended, which gives one check; the
    // Inactive and Active after it are a mere change of focus and add none.
    const struct {
        std::vector<S> states;
        int checks;
    } cases[] = {
        {{S::ApplicationInactive, S::ApplicationActive}, 0},
        {{S::ApplicationHidden, S::ApplicationInactive, S::ApplicationActive}, 1},
        {{S::ApplicationSuspended, S::ApplicationActive, S::ApplicationInactive,
          S::ApplicationActive},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.checks);
        const int before = signIn->checks;
        // The signal is emitted by hand and the application's real state does not change, so the
        // screen has to go by the states it is told and remember whether it was away.
        for (const S state : c.states) Q_EMIT qApp->applicationStateChanged(state);
        EXPECT_EQ(signIn->checks, before + c.checks);
    }
}

TEST_F(StoreScreens, ASignInNoticeUnderTheCanvasWaitsForTheList) {
    auto* hall = project("Hall", kDate);
    pm.fetchProjects();
    auto s = screen();
    s->show();
    // The first sign-in comes while the list is visible and syncs at once. The counts taken after
    // it are the baseline for what happens under the canvas.
    signIn->setIsLoggedIn(true);
    QApplication::processEvents();
    const size_t lists = sc.count("list");
    const size_t sent = sc.count("upload") + sc.count("update");
    s->hide();
    // An edit that is deliberately not saved: any save made while the list is hidden would write
    // "Edited" to the file.
    hall->setName(std::string("Edited"));
    signIn->setIsLoggedIn(true);
    QApplication::processEvents();
    // Changes still pending, together with the old name in the file, show that nothing saved the
    // store behind the canvas.
    EXPECT_TRUE(pm.context().hasChanges());
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT name FROM TessaroProject"), "Hall\n");
    EXPECT_EQ(sc.count("list"), lists);
    EXPECT_EQ(sc.count("upload") + sc.count("update"), sent);
    // Plays the part of Cancel and has to come before the list is shown, since the sync that
    // waited for it saves the store.
    pm.context().rollback();
    s->show();
    QApplication::processEvents();
    // Exactly one listing is made up for on showing.
    EXPECT_EQ(sc.count("list"), lists + 1);
    EXPECT_TRUE(s->nimbrelButton->property("signedIn").toBool());
    EXPECT_EQ(hall->name(), "Hall");
}

// The question put after signing out comes unasked: a Return, as an Escape, keeps the local
// projects; only Delete itself removes them.
TEST_F(StoreScreens, ReturnOnTheRemoveProjectsQuestionKeepsThem) {
    project("Hall", kDate);
    project("Stage", kDate + 1);
    pm.fetchProjects();
    auto s = screen();
    s->show();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        s->showRemoveLocalProjectsAlert();
        // QPointer turns null when the box is deleted, which the end of the loop checks.
        QPointer<QMessageBox> box = ProjectsViewsTest::alertTitled("Remove Projects");
        ASSERT_TRUE(box);
        box->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(box));
        // The key goes to whichever button has the focus, as a real key would, so the result
        // depends on the question's default choice.
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : box, key);
        QApplication::processEvents();
        EXPECT_EQ(pm.tessaroProjects.size(), 2u);
        // processEvents() leaves deletions asked for by deleteLater() waiting here, so they are
        // sent by hand. Otherwise the old box would still exist in the next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(box.isNull());
    }
}

// Deleted while signed out, a project's cloud file stays (the request goes without a sign-in):
// the designer is told it comes back with the next sync rather than meeting it again unawares.
TEST_F(StoreScreens, ACloudCopyLeftByADeleteWhileSignedOutIsTold) {
    project("Hall", kDate)->setOrbuid("h");
    // project() saved before the orbuid was set, so the store is saved once more.
    pm.saveContext();
    pm.fetchProjects();
    // Together these play a cloud without a sign-in: there is no token, and the delete request is
    // answered as failed.
    sc.token.clear();
    sc.deleteOk = false;
    auto s = screen();
    s->show();
    s->viewModel().deleteProject(pm.tessaroProjects[0]);
    // The request is still made, once; it is its failure that leads to the message.
    EXPECT_EQ(sc.count("delete"), 1u);
    QPointer<QMessageBox> box = ProjectsViewsTest::alertTitled("Network Error");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->informativeText().toStdString(),
              TessaroWayfernProjectManager::cloudDeleteFailure("Hall"));
    box->reject();
}

// A cloud links file of this computer's that cannot be read is no network's fault: its alert is
// a warning, not a network error.
TEST_F(StoreScreens, ALinksFileNotReadIsToldAsAWarning) {
    const std::string links = dir.file("CloudLinks.json");
    // The JSON breaks off in the middle of a key, so the file exists and opens but cannot be
    // parsed. It is written before the manager that is given its path.
    std::ofstream(links) << R"({"account-1": {"e")";
    TessaroWayfernProjectManager local = sc.manager(pm, links);
    // The manager is declared before the screen, so it outlives the screen that uses it.
    auto s = screen({}, true, &local);
    s->show();
    project("Hall", kDate)->setOrbuid("h");
    pm.saveContext();
    pm.fetchProjects();
    // The listing is handed in directly, without a sign-in, and names the project by the same
    // orbuid as the local one.
    local.synchronizeProjectList(true, nlohmann::json::array({StoreTest::ScriptedCloud::record(
                                           "h", "Hall", "2026-03-04 05:06:07 +0000")}));
    QPointer<QMessageBox> box = ProjectsViewsTest::alertTitled("Warning");
    ASSERT_TRUE(box);
    // Only the start is compared, because the reason after the colon comes from reading the file.
    EXPECT_TRUE(box->informativeText().startsWith(
        QString::fromStdString("The cloud links file " + links + " is not read: ")))
        << box->informativeText().toStdString();
    EXPECT_FALSE(ProjectsViewsTest::alertTitled("Network Error"));
    box->reject();
}

}  // namespace

// Made, the list asks nothing (the library has not started yet); asked at launch, it
// alerts once and only without a network.
TEST_F(StoreScreens, NoLocalNetworkAlertsOnceWhenAskedAtLaunch) {
    const QString title =
        QString::fromStdString(lookUpText("Local Network", "Local Network Access"));
    // Counts visible alerts and does not just look for one, so that a second alert would be
    // caught.
    auto alerts = [&] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w);
                box && box->isVisible() && box->text() == title)
                ++n;
        return n;
    };
    for (bool available : {true, false}) {
        int asked = 0;
        // Both variables are captured by reference. They are declared before the screen, so they
        // are still there whenever it asks.
        auto s = screen([&] {
            ++asked;
            return available;
        });
        s->show();
        s->reloadData();
        QApplication::processEvents();
        // Neither showing nor reloading the list may ask about the network; only
        // checkLocalNetwork() does.
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(alerts(), 0);
        s->checkLocalNetwork();
        QApplication::processEvents();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(alerts(), available ? 0 : 1) << available;
        // The list works regardless.
        EXPECT_NE(s->viewModel().addProject("Hall"), ProjectListViewModel::NameCheck::Empty);
        // Closes the alert of this round, which would otherwise still be open on the screen.
        if (auto* box = ProjectsViewsTest::alertTitled(title)) box->close();
        pm.fetchProjects();
    }
}

TEST_F(StoreScreens, OpeningReadiesTheCanvasEvenWhenTheTapIsIgnored) {
    project("Hall", kDate);
    auto s = screen();
    std::vector<int> opened;
    QObject::connect(s.get(), &ProjectViewController::projectOpened,
                     [&](int position) { opened.push_back(position); });
    // Puts both flags in the state that opening a project has to undo, so ready() can only be true
    // if the call under test set them.
    auto dirty = [&] {
        light.canUpdateLighting = false;
        canvas.editMode = true;
    };
    auto ready = [&] { return light.canUpdateLighting && !canvas.editMode; };

    dirty();
    // While this global is set a card's tap is refused: selectCard() returns false and no project
    // opens, yet the canvas is made ready.
    fyxLoadingInProgress = true;
    EXPECT_FALSE(s->viewModel().selectCard(0));
    EXPECT_TRUE(ready());
    EXPECT_TRUE(opened.empty());
    // Adding does not wait for the libraries.
    dirty();
    EXPECT_EQ(s->viewModel().addProject("Stage"), ProjectListViewModel::NameCheck::Accepted);
    EXPECT_TRUE(ready());
    // The added project opens at position 0 because it is the newest.
    EXPECT_EQ(opened, std::vector<int>{0});
    fyxLoadingInProgress = false;
    dirty();
    EXPECT_TRUE(s->viewModel().selectCard(1));
    EXPECT_TRUE(ready());
    // "Hall" moved to position 1 when "Stage" was added, so selecting card 1 opens it.
    EXPECT_EQ(opened, (std::vector<int>{0, 1}));
    // A refused name readies nothing.
    dirty();
    EXPECT_EQ(s->viewModel().addProject(""), ProjectListViewModel::NameCheck::Empty);
    EXPECT_FALSE(ready());
}

// Leaving the canvas dates its project now, which moves its card to the front: a canvas screen
// chosen on the list afterwards opens that project again, not the one now at its old place.
TEST_F(StoreScreens, TheLastProjectReopensAfterItsCardMoved) {
    project("A", kDate);
    project("B", kDate - 10);
    auto* c = project("C", kDate - 20);
    pm.fetchProjects();
    fyxLoadingInProgress = false;
    auto s = screen();
    std::vector<int> opened;
    QObject::connect(s.get(), &ProjectViewController::projectOpened,
                     [&](int position) { opened.push_back(position); });
    ASSERT_TRUE(s->viewModel().selectCard(2));
    ASSERT_EQ(pm.projectsInOrder()[2], c);
    // Does by hand what leaving the canvas does: C is the current project, gets a new date and is
    // saved, and the list is then filled again.
    pm.currentProject = c;
    c->setDate(pm.modificationDate(*c));
    pm.saveContext();
    s->reloadData();
    ASSERT_TRUE(s->openLastProject());
    ASSERT_EQ(opened.size(), 2u);
    // The project at the opened position is compared, not a fixed number, since what matters is
    // that it is still C after the move from position 2.
    EXPECT_EQ(pm.projectsInOrder()[size_t(opened.back())], c);
    EXPECT_EQ(pm.projectPosition, opened.back());
}

// The sync-error alert stays up until OK while the 30 s refresh runs on: each later listing
// with errors tells them in the one alert, not in one more stacked over it.
TEST_F(StoreScreens, ListingsWhileTheSyncErrorShowsShareItsAlert) {
    const QString title = StoreAlerts::text("Project sync error");
    auto alerts = [&] {
        std::vector<QMessageBox*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w);
                box && box->isVisible() && box->text() == title)
                shown.push_back(box);
        return shown;
    };
    sc.list = nlohmann::json::array(
        {StoreTest::ScriptedCloud::record("uid-1", "Hall", "2026-03-04 05:06:07 +0000")});
    auto s = screen();
    s->show();
    signIn->setIsLoggedIn(true);
    QApplication::processEvents();
    ASSERT_EQ(alerts().size(), 1u);
    ASSERT_TRUE(s->refreshTimer);
    // One millisecond in place of the usual interval makes several refreshes happen quickly.
    s->refreshTimer->setInterval(1);
    // The second record gives the later listings something new to tell, so the text of the alert
    // has to change while it is open.
    sc.list.push_back(
        StoreTest::ScriptedCloud::record("uid-2", "Stage", "2026-03-04 05:06:07 +0000"));
    const size_t before = sc.count("list");
    // Three further listings are enough to show alerts piling up, if they did; the wait ends with
    // a failure after ten seconds.
    WAIT_ASSERT_WITH_TIMEOUT(sc.count("list") >= before + 3, 10000);
    // The usual interval is put back before the alerts are looked at, so no new listings come in
    // between.
    s->refreshTimer->setInterval(ProjectViewController::kRefreshMs);
    QApplication::processEvents();
    const auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown.front()->informativeText().contains(QStringLiteral("Stage")));
    ASSERT_TRUE(ProjectsViewsTest::press(shown.front(), "OK"));
    // Answering OK also stops the refresh, so the same error is not raised again straight away.
    EXPECT_FALSE(s->refreshTimer->isActive());
    EXPECT_TRUE(alerts().empty());
}

// While one file of a listing is still downloading (a large one, a slow line) the cards are not
// rebuilt, though a file fetched meanwhile came in as the newest project: a card's tap, its
// options and its sync mark still belong to the project it shows, not to the one now at its
// place.
TEST_F(StoreScreens, CardsActOnTheirOwnProjectsWhileAListingIsUnfinished) {
    auto* hall = project("Hall", kDate);
    auto* stage = project("Stage", kDate - 10);
    auto s = screen();
    s->show();
    QApplication::processEvents();
    ASSERT_EQ(s->cells().size(), 2u);
    // Downloads are now kept in heldLoads, each with its address and the callback that finishes
    // it, so the test decides which one ends and when.
    sc.holdLoads = true;
    cloud.synchronizeProjectList(
        true, nlohmann::json::array(
                  {StoreTest::ScriptedCloud::record("new", "Museum", "2026-03-05 05:06:07 +0000"),
                   StoreTest::ScriptedCloud::record("slow", "Big", "2026-03-05 05:06:07 +0000")}));
    ASSERT_EQ(sc.heldLoads.size(), 2u);
    ASSERT_NE(sc.heldLoads[0].first.find("/new"), std::string::npos);
    // Finishes only the first download. The one for "slow" stays open, so the listing is not
    // complete and the cards are not filled again.
    sc.heldLoads[0].second(true, "project:Museum");
    QApplication::processEvents();
    ASSERT_EQ(pm.projectsInOrder().front()->name(), "Museum");
    // The store and the cards now differ on purpose: the store has Museum, Hall, Stage, while the
    // cards still show Hall and Stage.
    ASSERT_EQ(s->cells()[0]->projectName->text(), "Hall");
    EXPECT_FALSE(s->cells()[0]->isSynchronized);

    fyxLoadingInProgress = false;
    std::vector<int> opened;
    QObject::connect(s.get(), &ProjectViewController::projectOpened,
                     [&](int position) { opened.push_back(position); });
    // Card 1 shows Stage, now at position 2, and card 0 shows Hall, now at position 1. Using the
    // card's row as the position would open Hall and Museum instead.
    for (size_t row : {size_t(1), size_t(0)}) {
        const auto name = s->cells()[row]->projectName->text();
        emit s->cells()[row]->tapped();
        ASSERT_FALSE(opened.empty()) << name.toStdString();
        EXPECT_EQ(QString::fromStdString(
                      pm.projectsInOrder()[size_t(opened.back())]->name().value_or("")),
                  name);
        EXPECT_EQ(pm.projectPosition, opened.back());
    }
    s->deleteProjectPopUp(s->cells()[1]->projectOptionsButton);
    auto* popover = qobject_cast<PopoverWidget*>(s->presentedPopover());
    ASSERT_TRUE(popover);
    auto* options = qobject_cast<DeleteProjectViewController*>(popover->content());
    ASSERT_TRUE(options);
    // Position 1 in the store is Hall by now, so options that went by the row would hold the wrong
    // project, which the next check names outright.
    EXPECT_EQ(options->project(), stage);
    EXPECT_NE(options->project(), hall);
}
