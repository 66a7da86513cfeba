#include "ScreenCheck.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "TextContrast.h"
#include "ViewsApp.h"

using PlendraRoad::ScreenCheck;
using PlendraRoad::TextContrast;

namespace {

// A window of plain widgets, each placed by hand.
struct Window {
    // The application before any widget.
    QApplication& app = ShellViewsTest::application();
    QWidget top;
    Window() {
        top.resize(390, 300);
        QPalette white = top.palette();
        white.setColor(QPalette::Window, Qt::white);
        top.setPalette(white);
        top.setAutoFillBackground(true);
    }
    QLabel* label(const QString& text, QRect at, QColor colour, QColor behind = {}) {
        auto* l = new QLabel(text, &top);
        l->setGeometry(at);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        if (behind.isValid()) {
            p.setColor(QPalette::Window, behind);
            l->setAutoFillBackground(true);
        }
        l->setPalette(p);
        return l;
    }
    QPushButton* button(const QString& text, QRect at) {
        auto* b = new QPushButton(text, &top);
        b->setGeometry(at);
        return b;
    }
    std::vector<std::string> findings(bool phone) {
        top.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
        return ScreenCheck(&top, phone).findings(top.grab().toImage());
    }
};

// The findings of one kind, each naming where it was found.
std::vector<std::string> ofKind(const std::vector<std::string>& all, const std::string& kind) {
    std::vector<std::string> out;
    for (const std::string& f : all)
        if (f.rfind(kind + ":", 0) == 0) out.push_back(f);
    return out;
}

}  // namespace

TEST(TextContrast, RatiosOfKnownPairsAndLargeText) {
    EXPECT_NEAR(TextContrast::ratio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(TextContrast::ratio(Qt::white, Qt::white), 1.0, 1e-9);
    // Grey 118 on white is the lightest grey that reads at 4.5:1.
    EXPECT_GT(TextContrast::ratio(QColor(118, 118, 118), Qt::white), 4.5);
    EXPECT_LT(TextContrast::ratio(QColor(119, 119, 119), Qt::white), 4.5);
    ShellViewsTest::application();
    QFont font;
    font.setPixelSize(24);
    EXPECT_TRUE(TextContrast::isLarge(font));
    font.setPixelSize(19);
    EXPECT_FALSE(TextContrast::isLarge(font));
    font.setBold(true);
    EXPECT_TRUE(TextContrast::isLarge(font));
}

// Each kind of untidiness on one small screen, with a tidy control beside each that the
// check leaves alone: the findings name exactly the untidy ones.
TEST(ScreenCheck, FindsWhatADesignerWouldCallUntidy) {
    Window w;
    // Dark grey on dark magenta, as the timeline's bars were; dark grey on white reads.
    w.label(QStringLiteral("Unreadable"), {10, 10, 150, 24}, QColor(51, 51, 51),
            QColor(146, 0, 59));
    w.label(QStringLiteral("Readable"), {200, 10, 150, 24}, QColor(51, 51, 51));
    // A disabled text may be faint.
    w.label(QStringLiteral("Faint"), {200, 40, 150, 24}, QColor(200, 200, 200))->setEnabled(false);
    // A title wider than its room.
    w.label(QStringLiteral("My Projects and more"), {10, 70, 40, 24}, Qt::black);
    // Two buttons over each other, one partly outside the window, a small one.
    w.button(QStringLiteral("One"), {10, 120, 80, 48});
    w.button(QStringLiteral("Two"), {60, 130, 80, 48});
    w.button(QStringLiteral("Out"), {350, 200, 80, 48});
    w.button(QStringLiteral("S"), {200, 240, 30, 30});
    const auto phone = w.findings(true);

    const auto contrast = ofKind(phone, "contrast");
    ASSERT_EQ(contrast.size(), 1u) << ::testing::PrintToString(phone);
    EXPECT_NE(contrast[0].find("\"Unreadable\""), std::string::npos) << contrast[0];
    const auto cut = ofKind(phone, "cut");
    ASSERT_FALSE(cut.empty());
    for (const std::string& c : cut) EXPECT_NE(c.find("My Projects and more"), std::string::npos);
    const auto overlap = ofKind(phone, "overlap");
    ASSERT_EQ(overlap.size(), 1u) << ::testing::PrintToString(phone);
    EXPECT_NE(overlap[0].find("share 30x38"), std::string::npos) << overlap[0];
    const auto outside = ofKind(phone, "outside");
    ASSERT_EQ(outside.size(), 1u) << ::testing::PrintToString(phone);
    EXPECT_NE(outside[0].find("at 350,200"), std::string::npos) << outside[0];
    const auto touch = ofKind(phone, "touch");
    ASSERT_EQ(touch.size(), 1u) << ::testing::PrintToString(phone);
    EXPECT_NE(touch[0].find("\"S\" is 30x30"), std::string::npos) << touch[0];

    // The tablet is not touched with a finger's size in mind.
    EXPECT_TRUE(ofKind(w.findings(false), "touch").empty());
}
