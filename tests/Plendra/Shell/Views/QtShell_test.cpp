#include "Shell/Views/QtShell.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QRawFont>
#include <QTextDocumentFragment>
#include <functional>
#include <set>

#include "../OwnProcess.h"
#include "CanvasApp.h"
#include "ScreenCheck.h"
#include "TextContrast.h"
#include "ViewsApp.h"

using PlendraRoad::ScreenCheck;
using PlendraRoad::TextContrast;

namespace {

// What a desktop's dark theme hands the app: dark grounds, light texts.
QPalette darkDesktop() {
    QPalette p;
    const QColor ground(49, 54, 59), field(35, 38, 41), text(239, 240, 241);
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::ToolTipBase})
        p.setColor(role, ground);
    for (auto role : {QPalette::Base, QPalette::AlternateBase}) p.setColor(role, field);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                      QPalette::ToolTipText, QPalette::BrightText})
        p.setColor(role, text);
    p.setColor(QPalette::PlaceholderText, QColor(161, 169, 177));
    return p;
}

std::vector<std::string> contrastFindings(QWidget* window, bool phone) {
    // The window with every dialog or popover standing over it, lowest first.
    QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&picture);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible())
            painter.drawImage(window->mapFromGlobal(top->mapToGlobal(QPoint(0, 0))),
                              top->grab().toImage());
    painter.end();
    std::vector<std::string> out;
    for (const std::string& f : ScreenCheck(window, phone).findings(picture))
        if (f.rfind("contrast:", 0) == 0) out.push_back(f);
    return out;
}

// Each character a shown control of the window draws, as its text or its tool tip, that the
// font is without, with where it stands.
std::set<std::string> missingGlyphs(QWidget* window, const QRawFont& font) {
    std::set<std::string> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        QStringList texts{w->toolTip()};
        if (auto* label = qobject_cast<QLabel*>(w))
            texts << (Qt::mightBeRichText(label->text())
                          ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                          : label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
        for (const QString& text : texts)
            for (const uint c : text.toUcs4())
                if (c > 0x20 && !font.supportsCharacter(c))
                    out.insert(w->objectName().toStdString() + " \"" + text.toStdString() + "\"");
    }
    return out;
}

// The screens of the tour in turn, `check` run on each by its name: the canvas, the design
// screen stopped and playing, play and write, the patch screen and the project list.
void eachScreen(ShellTest::CanvasApp& job, const std::function<void(const char*)>& check) {
    check("canvas");
    job.menu(2);
    check("scenes");
    job.click(job.canvas->playButton);
    check("scenes playing");
    // An empty scene's alert, told over the design screen.
    for (auto* box : job.app->window()->findChildren<QMessageBox*>())
        if (box->isVisible()) box->close();
    job.settle();
    job.click(job.canvas->playButton);
    job.menu(3);
    check("play and write");
    job.menu(1);
    job.canvas->canvas->touch.selectionChanged(true);
    job.click(job.canvas->patchButton);
    check("patch");
    job.presenter().unwind();
    job.menu(0);
    check("project list");
}

class ScreensAt : public ::testing::TestWithParam<ShellTest::WindowSize> {};

// The app's screens are drawn white with dark texts, whatever the desktop's theme: a dark
// desktop palette gave every text the app leaves to the palette a light colour on the app's
// own white, on the patch screen's addresses among others.
OWN_PROCESS_TEST_P(ScreensAt, TextsStayReadableUnderADarkDesktopTheme) {
    QApplication& application = ShellViewsTest::application();
    QApplication::setPalette(darkDesktop());
    ShellTest::CanvasApp job(application, param.phone, param.size);
    ASSERT_TRUE(job.canvas);

    const QPalette used = QApplication::palette();
    EXPECT_GE(TextContrast::ratio(used.color(QPalette::WindowText), Qt::white), 7.0);
    EXPECT_GE(TextContrast::ratio(used.color(QPalette::Text), used.color(QPalette::Base)), 7.0);
    EXPECT_GE(TextContrast::ratio(used.color(QPalette::ButtonText), used.color(QPalette::Button)),
              7.0);
    eachScreen(job, [&](const char* screen) {
        EXPECT_EQ(contrastFindings(job.app->window(), param.phone), std::vector<std::string>{})
            << screen;
    });
}

// Where only the font the app installs with is there (DejaVu Sans, which serves the app's
// HelveticaNeue), every text and tool tip of the screens is drawn in it: the canvas's
// back-to-start button told its tool tip in a glyph it lacks, an empty box.
OWN_PROCESS_TEST_P(ScreensAt, EveryShownCharacterIsInTheAppsFont) {
    QApplication& application = ShellViewsTest::application();
    const QFont dejaVu(QStringLiteral("DejaVu Sans"));
    if (QFontInfo(dejaVu).family() != dejaVu.family()) GTEST_SKIP() << "no DejaVu Sans here";
    const QRawFont font = QRawFont::fromFont(dejaVu);
    ShellTest::CanvasApp job(application, param.phone, param.size);
    ASSERT_TRUE(job.canvas);
    eachScreen(job, [&](const char* screen) {
        EXPECT_EQ(missingGlyphs(job.app->window(), font), std::set<std::string>{}) << screen;
    });
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreensAt, ::testing::ValuesIn(ShellTest::kWindowSizes),
                         ShellTest::windowSizeName);

}  // namespace
