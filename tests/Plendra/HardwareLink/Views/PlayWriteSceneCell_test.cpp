#include "HardwareLink/Views/PlayWriteSceneCell.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QRawFont>
#include <QTest>
#include <cstdlib>
#include <utility>

#include "HardwareLink/PlayWriteCellLooks.h"
#include "HardwareLinkViewsApp.h"

using namespace Plendra;

namespace {

// The pixels of `w` near `grey` (each component within 40 of it).
int pixelsNear(QWidget* w, int grey) {
    const QImage image = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - grey) < 40 && std::abs(c.green() - grey) < 40 &&
                std::abs(c.blue() - grey) < 40)
                ++n;
        }
    return n;
}

}  // namespace

// The row's marks and buttons stay visible where only the font the app installs with is
// there (DejaVu Sans, which serves the app's HelveticaNeue): the port mark was the earth sign
// ⏚, which DejaVu Sans lacks, and came out as an empty box.
TEST(PlayWriteSceneCell, EveryMarkShowsWithTheAppsOwnFont) {
    HardwareLinkViewsTest::application();
    const QFont dejaVu(QStringLiteral("DejaVu Sans"));
    if (QFontInfo(dejaVu).family() != dejaVu.family()) GTEST_SKIP() << "no DejaVu Sans here";
    const QRawFont font = QRawFont::fromFont(dejaVu);
    ASSERT_TRUE(font.isValid());

    PlayWriteSceneCell row(nullptr);
    PlayWriteSceneCellViewModel scene;
    scene.name = "Dusk";
    scene.lenght = 61000;
    scene.jump = scene.triggerPort = scene.triggerCalendar = true;
    scene.loop = 3;
    row.configure(scene, 0);
    row.resize(320, 60);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));

    const std::pair<const char*, QWidget*> marks[] = {{"port", row.triggerPortImage},
                                                      {"jump", row.jumpImage},
                                                      {"calendar", row.triggerCalendarImage},
                                                      {"loop", row.loopImage},
                                                      {"write", row.writeButton},
                                                      {"settings", row.settingsButton}};
    for (const auto& [name, w] : marks) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(w->isVisible());
        const auto* label = qobject_cast<QLabel*>(w);
        const QString text = label ? label->text() : qobject_cast<QPushButton*>(w)->text();
        const bool picture = label && !label->pixmap().isNull();
        EXPECT_TRUE(picture || !text.isEmpty());
        for (const uint c : text.toUcs4())
            EXPECT_TRUE(font.supportsCharacter(c)) << "U+" << std::hex << c;
        if (label) {
            EXPECT_GT(pixelsNear(w, PlayWriteCellLooks::kMarkGrey), 10);
        }
    }
}
