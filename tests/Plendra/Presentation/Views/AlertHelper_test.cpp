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
