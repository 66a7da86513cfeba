#include "Presentation/Views/AlertHelper.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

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

// A message of many lines (a folder of unreadable library files, say) is taller than the
// screen: it scrolls to its last line inside the alert, whose buttons stay on the screen. A
// short one shows as it is.
TEST(AlertHelper, AMessageTallerThanTheScreenScrollsAndLeavesItsButtonsOnIt) {
    PresentationViewsTest::application();
    QWidget window;
    window.resize(390, 844);
    window.show();
    QStringList files;
    for (int i = 0; i < 120; ++i)
        files << QStringLiteral("Fixture library file %1.fyx2 could not be read").arg(i);
    struct Case {
        const char* what;
        QString message;
        bool scrolls;
    };
    const Case cases[] = {{"a line", QStringLiteral("Project could not be saved."), false},
                          {"a line a file", files.join(QLatin1Char('\n')), true},
                          {"one long paragraph", QStringLiteral("word ").repeated(3000), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMessageBox* box = AlertHelper::show(&window, "Title", c.message, "Ok");
        QApplication::processEvents();
        const QRect screen = box->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(box->frameGeometry())) << box->height();
        QAbstractButton* ok = box->buttons().value(0);
        ASSERT_TRUE(ok);
        const QPoint centre = ok->mapTo(box, ok->rect().center());
        EXPECT_TRUE(screen.contains(box->mapToGlobal(centre)));
        QWidget* hit = box->childAt(centre);
        EXPECT_TRUE(hit == ok || ok->isAncestorOf(hit));
        auto* scroll = box->findChild<QScrollArea*>();
        EXPECT_EQ(scroll != nullptr, c.scrolls);
        if (scroll) {
            auto* label = qobject_cast<QLabel*>(scroll->widget());
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), c.message);
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            EXPECT_EQ(scroll->verticalScrollBar()->maximum(),
                      label->height() - scroll->viewport()->height());
        }
        box->close();
        QApplication::processEvents();
    }
}

// A file or device name without spaces, wider than the screen, is not cut at the alert's side:
// the message scrolls sideways to its end, the alert and its button staying on the screen.
TEST(AlertHelper, AnUnbrokenWordWiderThanTheScreenScrollsSideways) {
    PresentationViewsTest::application();
    const QString name = QStringLiteral("Warehouse_north_stage_left_truss_").repeated(12);
    const QString message = QStringLiteral("The file ") + name + QStringLiteral(" cannot be read.");
    for (const QSize size : {QSize(390, 844), QSize(1024, 768)}) {
        SCOPED_TRACE(size.width());
        QWidget window;
        window.resize(size);
        window.show();
        QMessageBox* box = AlertHelper::show(&window, "Title", message, "Ok");
        QApplication::processEvents();
        const QRect screen = box->screen()->availableGeometry();
        // Where it stands is the window system's; that it fits across the screen is the alert's.
        EXPECT_LE(box->frameGeometry().width(), screen.width());
        EXPECT_LE(box->frameGeometry().height(), screen.height());
        auto* scroll = box->findChild<QScrollArea*>();
        ASSERT_TRUE(scroll);
        auto* label = qobject_cast<QLabel*>(scroll->widget());
        ASSERT_TRUE(label);
        EXPECT_EQ(box->informativeText(), message);
        const int wordWidth = label->fontMetrics().horizontalAdvance(name);
        EXPECT_GE(label->width(), wordWidth);
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(),
                  label->width() - scroll->viewport()->width());
        EXPECT_GE(scroll->viewport()->height(), std::min(label->height(), screen.height() - 240));
        box->close();
        QApplication::processEvents();
    }
}
