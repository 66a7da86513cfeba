#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Projects/Views/ProjectCell.h"
#include "ProjectsViewsApp.h"
#include "support/TwoScreens.h"

namespace Plendra {
namespace {

// A card moved from the plain screen to the sharp one and back: its cloud, its area circles and
// its preview are drawn at the pixels of the screen it stands on, at the same size in points.
TEST(ProjectCellTwoScreensInner, PicturesFollowTheScreen) {
    QOR_ONLY_ON_TWO_SCREENS();
    ProjectsViewsTest::application();
    QWidget window;
    window.resize(300, 300);
    auto* cell = new ProjectCell(&window);
    cell->isSynchronized = true;
    cell->colorAreaArray = {Qt::red, Qt::blue};
    cell->updateSyncImage();
    cell->updateAreaCircles();
    QPixmap stored(226, 141);
    stored.fill(Qt::gray);
    cell->showPreview(stored);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const int ratio : {2, 1}) {
        SCOPED_TRACE(ratio);
        ASSERT_TRUE(TwoScreens::moveTo(window, ratio - 1));
        for (const QLabel* label : {cell->synchronizedImage, cell->circlesImageView}) {
            const QPixmap shown = label->pixmap();
            EXPECT_EQ(shown.devicePixelRatio(), ratio);
            EXPECT_EQ(shown.size(), label->size() * ratio);
        }
        const QPixmap preview = cell->previewView->pixmap();
        EXPECT_EQ(preview.devicePixelRatio(), ratio);
        EXPECT_EQ(preview.size(),
                  stored.size().scaled(cell->previewView->size() * ratio, Qt::KeepAspectRatio));
    }
}

QOR_TWO_SCREENS_TEST(ProjectCellTwoScreens, PicturesFollowTheScreen)

// A card is told of another scale by a move to another screen and, from Qt 6.6 on, by a change
// of its own screen's scale: either draws its pictures again.
TEST(ProjectCellScale, EitherChangeOfScaleDrawsThePicturesAgain) {
    ProjectsViewsTest::application();
    ProjectCell cell;
    cell.colorAreaArray = {Qt::red};
    cell.updateSyncImage();
    cell.updateAreaCircles();
    QPixmap stored(226, 141);
    stored.fill(Qt::gray);
    cell.showPreview(stored);
    std::vector<std::pair<const char*, QEvent::Type>> changes{
        {"another screen", QEvent::ScreenChangeInternal}};
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    changes.push_back({"the screen's scale", QEvent::DevicePixelRatioChange});
#endif
    for (const auto& [what, type] : changes) {
        SCOPED_TRACE(what);
        const std::vector<const QLabel*> labels{cell.synchronizedImage, cell.circlesImageView,
                                                cell.previewView};
        std::vector<qint64> before;
        for (const QLabel* label : labels) before.push_back(label->pixmap().cacheKey());
        QEvent change(type);
        QCoreApplication::sendEvent(&cell, &change);
        for (size_t i = 0; i < labels.size(); ++i)
            EXPECT_NE(labels[i]->pixmap().cacheKey(), before[i]) << i;
    }
}

}  // namespace
}  // namespace Plendra
