#include "Canvas/Views/FixtureViewSquares.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Canvas/Views/PixelLanes.h"

namespace Plendra {
namespace {

using Lanes = PixelLanes::Lanes;

// The views whose boxes (cut to the image) meet the place, in order: what a search of every
// view gives.
std::vector<uint32_t> meeting(const std::vector<QRect>& boxes, QSize size, const QRect& place) {
    std::vector<uint32_t> found;
    const QRect image(QPoint(0, 0), size);
    for (size_t i = 0; i < boxes.size(); ++i)
        if ((boxes[i] & image).intersects(place & image)) found.push_back(uint32_t(i));
    return found;
}

// Views filed, moved a little or far, taken off the image and back, and removed until their
// squares hold a block or none: every place finds each view its box meets once, in order, with
// each width of lanes the processor has. Crowded squares hold several blocks of boxes, so a
// view leaving one gives its lane to the last of another block.
TEST(FixtureViewSquares, APlaceFindsEveryViewItMeetsOnce) {
    const QSize size(700, 300);
    std::mt19937 random(7);
    auto spot = [&](int most) { return int(random() % unsigned(most)); };
    auto someBox = [&] {
        switch (spot(8)) {
            case 0:
                return QRect();  // not drawn
            case 1:
                return QRect(spot(1400) - 700, spot(600) - 300, 1 + spot(300), 1 + spot(200));
            case 2:  // on a square's edge
                return QRect(64 * spot(11) - spot(2), 64 * spot(5), 1 + spot(3), 65);
            default:  // crowded into the image's first squares
                return QRect(spot(150), spot(120), 1 + spot(90), 1 + spot(80));
        }
    };
    for (int l = int(Lanes::Plain); l <= int(PixelLanes::widest()); ++l) {
        const Lanes before = PixelLanes::limit(Lanes(l));
        FixtureViewSquares squares;
        std::vector<QRect> boxes(300);
        ASSERT_FALSE(squares.fits(size, boxes.size()));
        squares.reset(size, boxes.size());
        ASSERT_TRUE(squares.fits(size, boxes.size()));
        int wrong = 0;
        for (int round = 0; round < 40; ++round) {
            for (size_t i = 0; i < boxes.size(); ++i) {
                const int change = spot(10);
                if (round > 0 && change >= 4) continue;
                if (round == 0 || change == 0)
                    boxes[i] = someBox();
                else if (change < 3)
                    boxes[i].translate(spot(3) - 1, spot(3) - 1);  // dragged
                else if (round > 30)
                    boxes[i] = QRect();  // deleted: the squares empty out
                squares.file(uint32_t(i), boxes[i]);
            }
            for (int k = 0; k < 60; ++k) {
                const QRect place =
                    k == 0   ? QRect(QPoint(0, 0), size)
                    : k == 1 ? QRect(-50, -50, 30, 30)
                    : k == 2 ? QRect(63, 63, 2, 2)
                             : QRect(spot(760) - 30, spot(360) - 30, 1 + spot(200), 1 + spot(120));
                std::vector<uint32_t> found{99};
                squares.find(place, found);
                if (found != meeting(boxes, size, place) && ++wrong <= 5)
                    ADD_FAILURE() << "lanes " << l << ", round " << round << ", place " << place.x()
                                  << "," << place.y() << " " << place.width() << "x"
                                  << place.height() << ": " << found.size() << " views against "
                                  << meeting(boxes, size, place).size();
            }
        }
        PixelLanes::limit(before);
    }
}

}  // namespace
}  // namespace Plendra
