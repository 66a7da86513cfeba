#include "Canvas/Views/FixtureCellLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Canvas/Views/PixelLanes.h"
#include "Ground/TessaroTouchMoveView.h"

namespace Plendra {
namespace {

// Every rounding edge of QColor's 16 bits and of its 8, and parts out of range.
std::vector<double> edgeParts() {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> parts{0, -0.0, 1, -0.5, 1.5, -inf, inf, std::nan(""), 0.5, 1 - 1e-9};
    for (int k = 0; k <= 65535; ++k) {
        // The 16-bit rounding edge and either side of it, and the part of each 16-bit value.
        const double edge = (k + 0.5) / 65535;
        parts.insert(parts.end(), {edge, std::nextafter(float(edge), 0.0f),
                                   std::nextafter(float(edge), 1.0f), k / 65535.0});
    }
    for (int k = 0; k <= 255; ++k) parts.push_back(k / 255.0);
    return parts;
}

// The cells' pixels come without a QColor; they must be the painter's colour to the bit, on
// every rounding edge and for parts out of range.
TEST(FixtureCellLayer, TheOpaquePixelIsThePaintersColour) {
    const std::vector<double> parts = edgeParts();
    int wrong = 0;
    for (double part : parts) {
        for (const RgbaColor& c :
             {RgbaColor{part, 0.25, 1, 1}, RgbaColor{0.75, part, 0, 1}, RgbaColor{0, 1, part, 1}}) {
            const uint32_t expected = FixtureCellLayer::colourOf(c).rgba();
            if (FixtureCellLayer::opaquePixelOf(c) != expected && ++wrong <= 5)
                ADD_FAILURE() << "part " << part << ": " << std::hex
                              << FixtureCellLayer::opaquePixelOf(c) << " against " << expected;
        }
        const RgbaColor translucent{0.5, 0.5, 0.5, part};
        const bool opaque = FixtureCellLayer::colourOf(translucent).alpha() == 255;
        EXPECT_EQ(FixtureCellLayer::opaquePixelOf(translucent) != 0, opaque) << "alpha " << part;
    }
}

// However the processor takes the cells' colours, each cell's pixel is the painter's colour to
// the bit on every rounding edge, and a colour that does not cover what lies under it is refused.
TEST(FixtureCellLayer, EveryWayOfTakingColoursGivesThePaintersPixel) {
    using Lanes = PixelLanes::Lanes;
    const std::vector<double> parts = edgeParts();
    constexpr int kSide = 64;
    std::vector<TessaroTouchMoveView::Ref> views;
    FixtureCellLayer layer;
    layer.begin({kSide, kSide}, 1);
    for (int k = 0; k < kSide * kSide; ++k) {
        views.push_back(TessaroTouchMoveView::make(TessaroTouchMoveShape::Square, {0, 0, 1, 1}));
        layer.addCell(views.back().get(), {k % kSide, k / kSide, 1, 1});
    }
    layer.finish();
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    std::vector<uint32_t> held;
    // Each part in turn as red, green and blue beside others.
    const auto colourOf = [&](size_t k) {
        const double part = parts[k % parts.size()];
        switch (k / parts.size()) {
            case 0:
                return RgbaColor{part, 0.25, 1, 1};
            case 1:
                return RgbaColor{0.75, part, 0, 1};
            default:
                return RgbaColor{0, 1, part, 1};
        }
    };
    const size_t count = parts.size() * 3;
    for (int l = int(Lanes::Plain); l <= int(PixelLanes::widest()); ++l) {
        const Lanes before = PixelLanes::limit(Lanes(l));
        int wrong = 0;
        for (size_t from = 0; from < count; from += views.size()) {
            for (size_t k = 0; k < views.size(); ++k)
                views[k]->fixtureFillColor = colourOf(std::min(from + k, count - 1));
            ASSERT_TRUE(layer.takeColours()) << "lanes " << l;
            layer.compose(image, true, held);
            for (size_t k = 0; k < views.size(); ++k) {
                const QRgb expected = FixtureCellLayer::colourOf(views[k]->fixtureFillColor).rgba();
                const QRgb pixel = image.pixel(int(k) % kSide, int(k) / kSide);
                if (pixel != expected && ++wrong <= 5)
                    ADD_FAILURE() << "lanes " << l << ", colour " << from + k << ": " << std::hex
                                  << pixel << " against " << expected;
            }
        }
        for (double part : parts) {
            views[7]->fixtureFillColor = {0.5, 0.5, 0.5, part};
            const bool opaque =
                FixtureCellLayer::colourOf(views[7]->fixtureFillColor).alpha() == 255;
            EXPECT_EQ(layer.takeColours(), opaque) << "lanes " << l << ", alpha " << part;
        }
        PixelLanes::limit(before);
    }
}

// Colours taken as noted, then from the views again: a view's colour as it was before the
// noted one is its pixel again, not the noted one's.
TEST(FixtureCellLayer, AColourTakenAsNotedIsNotKeptForTheView) {
    auto view = TessaroTouchMoveView::make(TessaroTouchMoveShape::Square, {0, 0, 1, 1});
    view->fixtureFillColor = {1, 0, 0, 1};
    FixtureCellLayer layer;
    layer.begin({4, 4}, 1);
    layer.addCell(view.get(), {0, 0, 2, 2}, 0);
    layer.finish();
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    std::vector<uint32_t> held;
    const std::vector<uint32_t> noted{0xff00ff00u};
    for (const std::vector<uint32_t>* from :
         {(const std::vector<uint32_t>*)nullptr, &noted, (const std::vector<uint32_t>*)nullptr}) {
        ASSERT_TRUE(layer.takeColours(from));
        layer.compose(image, true, held);
        EXPECT_EQ(image.pixel(1, 1), from ? noted[0] : 0xffff0000u);
    }
}

// A pair of overlapping cells is written each frame in drawing order, so the later stays on top
// when only the earlier changes; an unchanged cell apart from them is still left alone.
TEST(FixtureCellLayer, OnlyOverlappingCellsAreWrittenAgainUnchanged) {
    const auto view = [](RgbaColor c) {
        auto v = TessaroTouchMoveView::make(TessaroTouchMoveShape::Square, {0, 0, 1, 1});
        v->fixtureFillColor = c;
        return v;
    };
    const auto under = view({1, 0, 0, 1}), over = view({0, 1, 0, 1}), apart = view({0, 0, 1, 1});
    const auto pixelOf = [](const TessaroTouchMoveView::Ref& v) {
        return FixtureCellLayer::opaquePixelOf(v->fixtureFillColor);
    };
    FixtureCellLayer layer;
    layer.begin({40, 20}, 1);
    layer.addCell(under.get(), {0, 0, 10, 10});
    layer.addCell(over.get(), {5, 5, 10, 10});
    layer.addCell(apart.get(), {25, 0, 10, 10});
    layer.finish();
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    std::vector<uint32_t> held;
    const auto frame = [&](bool holdsLayer) {
        ASSERT_TRUE(layer.takeColours());
        layer.compose(image, holdsLayer, held);
    };
    frame(false);
    EXPECT_EQ(image.pixel(7, 7), pixelOf(over));
    EXPECT_EQ(image.pixel(30, 5), pixelOf(apart));
    // What a frame leaves alone keeps what was put there.
    const QRgb mark = 0xff123456;
    image.setPixel(30, 5, mark);
    frame(true);
    EXPECT_EQ(image.pixel(30, 5), mark);
    under->fixtureFillColor = {1, 1, 0, 1};
    frame(true);
    EXPECT_EQ(image.pixel(2, 2), pixelOf(under));
    EXPECT_EQ(image.pixel(7, 7), pixelOf(over));
    EXPECT_EQ(image.pixel(30, 5), mark);
}

}  // namespace
}  // namespace Plendra
