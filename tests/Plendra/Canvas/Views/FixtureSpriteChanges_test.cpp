#include "Canvas/Views/FixtureSpriteChanges.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <random>
#include <vector>

namespace Plendra {
namespace {

// A sprite as the canvas keeps them: a smoothed round or rounded box, uniform inside.
QImage sprite(QSize size, bool round, QColor colour) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(colour);
    const QRectF box(2.5, 2.5, size.width() - 5, size.height() - 5);
    if (round)
        p.drawEllipse(box);
    else
        p.drawRoundedRect(box, 3, 3);
    return image;
}

// Opaque pixels at `at` on a transparent picture: strokes of letters, few and apart.
QImage dots(QSize size, std::initializer_list<QPoint> at) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (const QPoint& p : at) image.setPixel(p, 0xff204080);
    return image;
}

uint32_t pixelOf(const QImage& image, QPoint at) {
    return image.rect().contains(at) ? image.pixel(at) : 0;
}

// Every pixel where the two laid sprites differ lies in a rectangle given, for offsets either
// way, other sprites and the same one again (from what was kept); a sprite alike at the same
// place gives none.
TEST(FixtureSpriteChanges, EveryDifferingPixelIsCovered) {
    const QImage round = sprite({40, 40}, true, QColor(200, 30, 30)),
                 box = sprite({60, 30}, false, QColor(51, 51, 51, 232)),
                 other = sprite({40, 40}, true, QColor(30, 200, 30)),
                 strokes = dots({40, 30}, {{2, 3}, {14, 3}, {2, 7}, {30, 4}, {5, 25}, {6, 27}});
    struct Case {
        const QImage* before;
        QPoint beforeAt;
        const QImage* after;
        QPoint afterAt;
    };
    const Case cases[] = {
        {&round, {100, 50}, &round, {101, 50}},   {&round, {100, 50}, &round, {99, 50}},
        {&box, {10, 10}, &box, {8, 11}},          {&box, {10, 10}, &round, {10, 10}},
        {&round, {0, 0}, &other, {-3, -2}},       {&box, {5, 5}, &box, {5, 5}},
        {&strokes, {20, 20}, &strokes, {21, 20}}, {&strokes, {20, 20}, &strokes, {20, 19}},
    };
    FixtureSpriteChanges changes;
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "pass " << pass << ", " << c.beforeAt.x() << "," << c.beforeAt.y()
                         << " to " << c.afterAt.x() << "," << c.afterAt.y());
            std::vector<QRect> rects;
            changes.between(*c.before, c.beforeAt, *c.after, c.afterAt, rects);
            const QRect area =
                QRect(c.beforeAt, c.before->size()) | QRect(c.afterAt, c.after->size());
            int differing = 0, uncovered = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QPoint at(x, y);
                    if (pixelOf(*c.before, at - c.beforeAt) == pixelOf(*c.after, at - c.afterAt))
                        continue;
                    ++differing;
                    uncovered += std::none_of(rects.begin(), rects.end(),
                                              [&](const QRect& r) { return r.contains(at); });
                }
            EXPECT_EQ(uncovered, 0);
            // No pixel is laid twice.
            for (size_t a = 0; a < rects.size(); ++a)
                for (size_t b = a + 1; b < rects.size(); ++b)
                    EXPECT_FALSE(rects[a].intersects(rects[b]));
            int64_t covered = 0;
            for (const QRect& r : rects) covered += int64_t(r.width()) * r.height();
            if (c.before == c.after && c.beforeAt == c.afterAt) {
                EXPECT_EQ(covered, 0);
            } else if (c.before == c.after) {
                // Only a part of the two pictures for a step of a few pixels.
                EXPECT_GT(differing, 0);
                EXPECT_LT(covered, int64_t(area.width()) * area.height() / 2);
            }
        }
}

// Differences a few pixels apart along the same lines, or a few lines apart, are laid as one
// place where that lays few more steps of eight pixels than two would; further apart, two.
TEST(FixtureSpriteChanges, NearDifferencesAreOnePlace) {
    struct Case {
        QPoint first, second;
        size_t places;
    };
    const Case cases[] = {
        {{2, 3}, {14, 3}, 1},   // 16 pixels of one line against two steps
        {{2, 3}, {2, 7}, 1},    // five lines against two
        {{2, 3}, {2, 20}, 2},   // eighteen lines against two
        {{2, 3}, {30, 20}, 2},  // apart both ways
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.second.x() << "," << c.second.y());
        const QImage picture = dots({40, 30}, {c.first, c.second});
        FixtureSpriteChanges changes;
        std::vector<QRect> rects;
        changes.between(picture, {0, 0}, picture, {1, 0}, rects);
        EXPECT_EQ(rects.size(), c.places);
    }
}

// Pictures too large to compare are one rectangle over both.
TEST(FixtureSpriteChanges, LargePicturesAreOneRectangle) {
    QImage large(1024, 1024, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::red);
    FixtureSpriteChanges changes;
    std::vector<QRect> rects;
    changes.between(large, {10, 10}, large, {11, 10}, rects);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], QRect(10, 10, 1025, 1024));
}

// The part of a sprite laid over others is its pixels that are not transparent, none for a
// sprite all transparent.
TEST(FixtureSpriteChanges, TheShownPartIsWhatIsNotTransparent) {
    QImage image(20, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    FixtureSpriteChanges changes;
    EXPECT_TRUE(changes.shown(image).isEmpty());
    QImage drawn = image.copy();
    drawn.setPixel(3, 7, 0x80402010);
    drawn.setPixel(15, 2, 0xff000000);
    EXPECT_EQ(changes.shown(drawn), QRect(QPoint(3, 2), QPoint(15, 7)));
}

}  // namespace
}  // namespace Plendra
