#include "Canvas/Views/FixtureSpriteBlend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Canvas/Views/FixtureCellLayer.h"
#include "Canvas/Views/PixelLanes.h"

namespace Plendra {
namespace {

// A premultiplied picture of random pixels, a quarter of them transparent and some opaque.
QImage picture(QSize size, std::mt19937& random) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const uint32_t kind = random() % 4, a = kind == 0   ? 0
                                                    : kind == 1 ? 255
                                                                : random() % 256;
            uint32_t p = a << 24;
            for (int shift : {0, 8, 16}) p |= (a ? random() % (a + 1) : 0) << shift;
            reinterpret_cast<uint32_t*>(image.scanLine(y))[x] = p;
        }
    return image;
}

// Laid one pixel at a time by the raster engine's step, as the reference.
uint32_t over(uint32_t s, uint32_t d) { return s + FixtureCellLayer::byteMul(d, 255 - (s >> 24)); }

// A grid's ground: transparent but for every seventh line and eleventh column.
QImage gridOf(const QImage& picture) {
    QImage grid = picture.copy();
    for (int y = 0; y < grid.height(); ++y)
        for (int x = 0; x < grid.width(); ++x)
            if (y % 7 != 3 && x % 11 != 4) reinterpret_cast<uint32_t*>(grid.scanLine(y))[x] = 0;
    return grid;
}

// Places made anew from the ground and layers partly outside them, of every width up to two
// wide steps and more, give the pixels of laying each layer in turn, with either steps; over a
// ground of random pixels and over a grid's, mostly transparent.
TEST(FixtureSpriteBlend, AStackIsEachLayerLaidInTurn) {
    std::mt19937 random(7);
    const QImage randomGround = picture({96, 48}, random);
    const QImage grid = gridOf(randomGround);
    // Over the grid the places lie lower, so the first layer ends within them.
    for (const auto& [ground, down] : {std::pair{&randomGround, 0}, std::pair{&grid, 8}}) {
        std::vector<const uchar*> lines;
        for (int y = 0; y < ground->height(); ++y) lines.push_back(ground->constScanLine(y));
        std::vector<QImage> pictures;
        std::vector<FixtureSpriteBlend::Layer> layers;
        for (const QRect& r : {QRect(3, 2, 50, 30), QRect(-5, 10, 40, 40), QRect(20, -3, 17, 9),
                               QRect(60, 5, 40, 20)}) {
            pictures.push_back(picture(r.size(), random));
            layers.push_back({pictures.back().constBits(), pictures.back().bytesPerLine(), r});
        }
        // An empty one over the places, which lays nothing.
        layers.push_back({nullptr, 0, QRect(30, 8, 0, 12)});
        for (int lanes = int(PixelLanes::widest()); lanes >= 0; --lanes) {
            const auto before = PixelLanes::limit(PixelLanes::Lanes(lanes));
            // Heights of each count of lines past the blocks of four, eight and sixteen, places
            // of a few lines (a narrow step's lines made several a register, short of one),
            // and places that end at the image's right edge; with AVX-512 those at most eight
            // wide take half a register.
            for (int width = 1; width <= 40; ++width)
                for (const QRect& area :
                     {QRect(width % 13, width % 7 + down, width, 22 + width % 8),
                      QRect(width % 11, width % 3 + down, width, 1 + width % 6),
                      QRect(ground->width() - width, width % 5 + down, width, 24 + (width + 3) % 8),
                      QRect(ground->width() - width, width % 4 + down, width, 1 + width % 5)}) {
                    SCOPED_TRACE(testing::Message()
                                 << "lanes " << lanes << ", area " << area.x() << "," << area.y()
                                 << " " << width << "x" << area.height());
                    QImage image(ground->size(), QImage::Format_ARGB32_Premultiplied);
                    image.fill(0x12345678);
                    QImage expected = image.copy();
                    FixtureSpriteBlend::stack(lines.data(), image.bits(), image.bytesPerLine(),
                                              area, layers.data(), layers.size());
                    for (int y = area.top(); y <= area.bottom(); ++y)
                        for (int x = area.left(); x <= area.right(); ++x) {
                            uint32_t p =
                                reinterpret_cast<const uint32_t*>(ground->constScanLine(y))[x];
                            for (const auto& l : layers)
                                if (l.rect.contains(x, y))
                                    p = over(reinterpret_cast<const uint32_t*>(
                                                 l.bits +
                                                 (y - l.rect.top()) * l.stride)[x - l.rect.left()],
                                             p);
                            reinterpret_cast<uint32_t*>(expected.scanLine(y))[x] = p;
                        }
                    EXPECT_TRUE(image == expected);
                }
            PixelLanes::limit(before);
        }
    }
}

// Every byte under every alpha, as the lanes' blends round them: a ground whose line y holds y
// in each byte, under a layer whose column x has alpha x, stacked as one wide place and as
// places of eight and of three, at each width of lanes, against laying each pixel in turn.
TEST(FixtureSpriteBlend, EveryByteUnderEveryAlphaIsRoundedAsOnePixelIs) {
    QImage ground(256, 256, QImage::Format_ARGB32_Premultiplied);
    QImage layer(256, 256, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            reinterpret_cast<uint32_t*>(ground.scanLine(y))[x] = uint32_t(y) * 0x01010101u;
            reinterpret_cast<uint32_t*>(layer.scanLine(y))[x] =
                uint32_t(x) << 24 | uint32_t(x * y / 255) * 0x010101u;
        }
    std::vector<const uchar*> lines;
    for (int y = 0; y < 256; ++y) lines.push_back(ground.constScanLine(y));
    const FixtureSpriteBlend::Layer layers[] = {
        {layer.constBits(), layer.bytesPerLine(), layer.rect()}};
    QImage expected(ground.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            reinterpret_cast<uint32_t*>(expected.scanLine(y))[x] =
                over(reinterpret_cast<const uint32_t*>(layer.constScanLine(y))[x],
                     reinterpret_cast<const uint32_t*>(ground.constScanLine(y))[x]);
    for (int lanes = int(PixelLanes::widest()); lanes >= 0; --lanes) {
        const auto before = PixelLanes::limit(PixelLanes::Lanes(lanes));
        for (const int width : {256, 8, 3}) {
            SCOPED_TRACE(testing::Message() << "lanes " << lanes << ", places " << width);
            QImage image(ground.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(0x12345678);
            for (int x = 0; x < 256; x += width)
                FixtureSpriteBlend::stack(lines.data(), image.bits(), image.bytesPerLine(),
                                          QRect(x, 0, std::min(width, 256 - x), 256), layers, 1);
            EXPECT_TRUE(image == expected);
        }
        PixelLanes::limit(before);
    }
}

}  // namespace
}  // namespace Plendra
