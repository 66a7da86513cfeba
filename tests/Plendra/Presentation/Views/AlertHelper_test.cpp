#include "Presentation/Views/AlertHelper.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPointer>

#include "Presentation/Views/PopoverWidget.h"
#include "ViewsApp.h"

using namespace Plendra;

TEST(AlertHelper, LocalNetworkAlertShutsAnOpenPopupAndMessageLabelsAreRoundedGrey) {
    PresentationViewsTest::application();
    QWidget window;
    window.show();
    auto* popover = new PopoverWidget(&window);
    popover->setContent(new QLabel("info"));
    popover->showAt(window.mapToGlobal(QPoint(5, 5)));
    QPointer<PopoverWidget> watched(popover);
    QMessageBox* box = AlertHelper::showLocalNetworkAlert(&window);
    EXPECT_TRUE(watched.isNull() || !watched->isVisible());
    EXPECT_EQ(box->text(), "Local Network");
    box->close();
    std::unique_ptr<QLabel> label(AlertHelper::makeMessageLabel("", QRect(0, 0, 120, 40)));
    EXPECT_EQ(label->geometry(), QRect(0, 0, 120, 40));
    EXPECT_EQ(QColor(label->grab().toImage().pixel(60, 20)), QColor(51, 51, 51));
}
