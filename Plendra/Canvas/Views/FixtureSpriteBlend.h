#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstddef>
#include <cstdint>

namespace Plendra {

// Premultiplied pixels laid over others as the raster engine lays an image (source over), so a
// frame laid whole and one laid again only where views changed hold the same bytes.
class FixtureSpriteBlend {
public:
    // A picture's pixels in lines `stride` bytes apart, covering `rect` of the image.
    struct Layer {
        const uchar* bits;
        qsizetype stride;
        QRect rect;
    };
    // Sixteen pixels a step where the processor has them (AVX-512), eight in a stack with
    // AVX2, else four (SSE2) or one: the ways `PixelLanes` gives, which a test
    // narrows to hold each against the others.
    // `height` lines of `width` pixels each, `from` over `to`, lines `fromStride` and
    // `toStride` bytes apart.
    static void rect(const uchar* from, qsizetype fromStride, uchar* to, qsizetype toStride,
                     int width, int height);
    // `from` laid at `at` over `to`, which holds the pixels of `toRect` in lines `stride`
    // bytes apart, only within `clip`.
    static void over(uchar* to, qsizetype stride, const QRect& toRect, const QImage& from,
                     QPoint at, const QRect& clip);
    // The pixels of `area` made anew: the ground's, with `layers` laid over them in turn, into
    // `to`, which holds the whole image; `ground` holds the address of each of its lines.
    static void stack(const uchar* const* ground, uchar* to, qsizetype toStride, const QRect& area,
                      const Layer* layers, size_t count);
};

}  // namespace Plendra
