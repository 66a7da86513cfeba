#pragma once

// The program at each size driven through its window as a user does; shared by the canvas's
// job tests.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../../Store/StoreTestSupport.h"
#include "CanvasApp.h"
#include "Effects/EffectEngine.h"
#include "RoadUi.h"
#include "Stage/FixtureValuesHelper.h"
#include "ViewsApp.h"

namespace CanvasJobTest {

using namespace Plendra;

using Size = ShellTest::WindowSize;
inline const auto& kSizes = ShellTest::kWindowSizes;

// The shared store is made once in a process: each size is a test of its own.
struct CanvasJobAt : ::testing::TestWithParam<Size> {};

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
    QWidget* surface() { return canvas->canvas; }
    // A press, moves in steps and a release on the canvas: a finger's stroke. `during`
    // runs before the release.
    void stroke(CanvasPoint from, CanvasPoint to, const std::function<void()>& during = {}) {
        const QPoint a(int(from.x), int(from.y)), b(int(to.x), int(to.y));
        QTest::mousePress(surface(), Qt::LeftButton, {}, a);
        for (int i = 1; i <= 8; ++i) {
            const QPoint p = a + (b - a) * i / 8;
            QMouseEvent move(QEvent::MouseMove, p, surface()->mapToGlobal(p), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(surface(), &move);
        }
        if (during) during();
        QTest::mouseRelease(surface(), Qt::LeftButton, {}, b);
        settle();
    }
    void tap(CanvasPoint at) {
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(int(at.x), int(at.y)));
        settle();
    }
    size_t selectedCount() {
        return FixtureValuesHelper::selectedFixtureViews(app->assembly().engine().fixtureModel)
            .size();
    }
    // The stored positions, each from the first fixture's: where the fixtures stand to each
    // other (the whole arrangement may lie anywhere on the canvas).
    std::vector<std::pair<double, double>> arrangement() {
        std::istringstream rows(
            sql("SELECT xPosition || ' ' || yPosition FROM TessaroFixture ORDER BY id"));
        std::vector<std::pair<double, double>> out;
        double x, y;
        while (rows >> x >> y) out.emplace_back(x, y);
        for (size_t i = out.size(); i-- > 0;)
            out[i] = {out[i].first - out[0].first, out[i].second - out[0].second};
        return out;
    }
    // The widget a click at this canvas point lands on.
    QWidget* under(CanvasPoint p) {
        const QPoint at = canvas->canvas->mapTo(app->window(), QPoint(int(p.x), int(p.y)));
        return app->window()->childAt(at);
    }
};

inline std::string coverName(QWidget* w) {
    std::string name;
    for (; w; w = w->parentWidget())
        name +=
            std::string(w->metaObject()->className()) + ":" + w->objectName().toStdString() + " ";
    return name;
}

// Every fixture lies whole in the visible canvas rectangle, and no bar covers any of its
// corners: a click anywhere on it reaches the canvas.
inline void expectAllReachable(Job& job) {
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

}  // namespace CanvasJobTest
