#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "../../Store/StoreTestSupport.h"
#include "CanvasApp.h"
#include "Effects/EffectEngine.h"
#include "Effects/FixtureValuesHelper.h"
#include "RoadUi.h"
#include "ViewsApp.h"

using namespace Plendra;

namespace {

struct Size {
    const char* name;
    bool phone;
    QSize size;
};
const Size kSizes[] = {{"tablet", false, {1280, 800}}, {"phone", true, {390, 844}}};

// The program at one size with a project open on its fixtures screen, driven as a user
// does: through the window's controls; the store file read with sqlite3.
struct Job : ShellTest::CanvasApp {
    PlendraRoad::RoadUi ui;
    explicit Job(const Size& s)
        : CanvasApp(ShellViewsTest::application(), s.phone, s.size), ui(app->window(), {}) {
        menu(1);
    }
    std::string sql(const std::string& statement) {
        return StoreTest::sql(store().storePath(), statement);
    }
    // One add through the kind's button, the options chosen row by row, then Add.
    void add(const char* kind, const std::vector<std::pair<int, QString>>& options) {
        QWidget* button = ui.find(QString::fromLatin1(kind));
        ASSERT_TRUE(button) << kind;
        ui.click(button);
        ASSERT_TRUE(ui.waitFor([this] { return ui.find("addFixtureTableView"); }, 3000));
        for (const auto& [row, option] : options) {
            ASSERT_TRUE(ui.clickRow(ui.find<QAbstractItemView>("addFixtureTableView"), row));
            QAbstractItemView* list = nullptr;
            ASSERT_TRUE(ui.waitFor(
                [&] { return (list = ui.find<QAbstractItemView>("customFixturesTableView")); },
                3000));
            ASSERT_GE(ui.clickItem(list, option), 0) << option.toStdString();
            ASSERT_TRUE(ui.waitFor([this] { return ui.find("addFixtureTableView"); }, 3000));
        }
        ui.click(ui.find("addButton"));
        ASSERT_TRUE(ui.waitFor([this] { return !ui.find("addFixtureTableView"); }, 3000));
        settle();
    }
    std::vector<TessaroTouchMoveView::Ref> views() {
        return app->assembly().engine().fixtureModel.views();
    }
    // The widget a click at this canvas point lands on.
    QWidget* under(CanvasPoint p) {
        const QPoint at = canvas->canvas->mapTo(app->window(), QPoint(int(p.x), int(p.y)));
        return app->window()->childAt(at);
    }
};

std::string coverName(QWidget* w) {
    std::string name;
    for (; w; w = w->parentWidget())
        name +=
            std::string(w->metaObject()->className()) + ":" + w->objectName().toStdString() + " ";
    return name;
}

// Every fixture lies whole in the visible canvas rectangle, and no bar covers any of its
// corners: a click anywhere on it reaches the canvas.
void expectAllReachable(Job& job) {
    const CanvasRect r = job.canvas->canvas->zoom.screenVisibleRect;
    for (const auto& v : job.views()) {
        const CanvasRect b = v->rotatedBoundingBox();
        // A fit works on whole points: a fraction of one may stand over.
        EXPECT_TRUE(b.x >= r.x - 1.5 && b.y >= r.y - 1.5 && b.maxX() <= r.maxX() + 1.5 &&
                    b.maxY() <= r.maxY() + 1.5)
            << "fixture at " << b.x << "," << b.y << " " << b.width << "x" << b.height
            << " outside the visible canvas " << r.x << "," << r.y << " " << r.width << "x"
            << r.height;
        for (const CanvasPoint& p : v->corners())
            EXPECT_EQ(job.under(p), job.canvas->canvas)
                << coverName(job.under(p)) << " covers the fixture corner " << p.x << "," << p.y;
    }
}

// The façade's fixtures, added through the add buttons: 12 RGBW, 4 RGB, then six 8 × 4
// matrices one by one. Each lands where a click reaches it, identical fixtures are drawn
// at one size whatever zoom the canvas had when they came, Fit centres them on the
// visible canvas and the wheel zooms by a tenth a notch.
void addedFixturesAreReachableAtOneSize(const Size& size) {
    Job job(size);
    job.add("addColourButton", {{0, "12"}, {1, "RGBW"}});
    expectAllReachable(job);
    job.add("addColourButton", {{0, "4"}, {1, "RGB"}});
    for (int i = 0; i < 6; ++i) {
        job.add("addMatrixButton", {{0, "RGB"}, {1, "8"}, {2, "4"}});
        SCOPED_TRACE("after matrix " + std::to_string(i + 1));
        expectAllReachable(job);
    }
    EXPECT_EQ(job.sql("SELECT count(*), min(size), max(size) FROM TessaroFixture"), "22|2|2\n");
    const auto views = job.views();
    ASSERT_EQ(views.size(), 22u);
    auto sameSize = [&](size_t from, size_t to) {
        for (size_t i = from + 1; i < to; ++i) {
            EXPECT_NEAR(views[i]->frame().width, views[from]->frame().width, 0.01) << i;
            EXPECT_NEAR(views[i]->frame().height, views[from]->frame().height, 0.01) << i;
        }
    };
    sameSize(0, 16);   // the RGBW and RGB circles
    sameSize(16, 22);  // the matrices
    const double zoom = job.canvas->canvas->zoom.currentZoom;
    for (const auto& v : views) EXPECT_EQ(v->currentZoom, zoom);
    // A matrix cell is a circle's diameter at size M.
    EXPECT_NEAR(views[16]->frame().width, 8 * views[0]->frame().width, 0.05);

    // Moved off, then Fit: back in the middle of the visible canvas.
    job.canvas->canvas->touch.moveAll({300, 200});
    job.click(job.canvas->resetZoomButton);
    auto& model = job.app->assembly().engine().fixtureModel;
    const CanvasRect r = job.canvas->canvas->zoom.screenVisibleRect;
    EXPECT_NEAR(
        (FixtureValuesHelper::fixturesMinX(model) + FixtureValuesHelper::fixturesMaxX(model)) / 2,
        r.center().x, 1.0);
    EXPECT_NEAR(
        (FixtureValuesHelper::fixturesMinY(model) + FixtureValuesHelper::fixturesMaxY(model)) / 2,
        r.center().y, 1.0);
    expectAllReachable(job);

    // Three wheel notches towards the user zoom in by 1.1 each, three away zoom back out.
    QWidget* surface = job.canvas->canvas;
    auto wheel = [&](int notches) {
        const QPointF at(r.center().x, r.center().y);
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent e(at, surface->mapToGlobal(at), QPoint(),
                          QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(surface, &e);
        }
        QTest::qWait(FixtureArrangerCanvas::kWheelIdleMs + 100);
    };
    const double fitted = job.canvas->canvas->zoom.currentZoom;
    const double width = views[16]->frame().width;
    wheel(3);
    EXPECT_NEAR(job.canvas->canvas->zoom.currentZoom / fitted, 1.331, 0.01);
    EXPECT_NEAR(views[16]->frame().width / width, 1.331, 0.01);
    wheel(-3);
    EXPECT_NEAR(job.canvas->canvas->zoom.currentZoom / fitted, 1.0, 0.01);
}

TEST(CanvasJob, AddedFixturesAreReachableAtOneSizeOnTheTablet) {
    addedFixturesAreReachableAtOneSize(kSizes[0]);
}
TEST(CanvasJob, AddedFixturesAreReachableAtOneSizeOnThePhone) {
    addedFixturesAreReachableAtOneSize(kSizes[1]);
}

}  // namespace
