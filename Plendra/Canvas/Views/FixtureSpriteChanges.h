#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Plendra {

// Where a sprite laid at one place and a sprite (the same or another) laid at another give
// different pixels. Laying premultiplied pixels in turn is a sum of each pixel's layers, so an
// image holding the first shows the second once only those rectangles are laid again: a view
// dragged a point moves the edges of its shape and the letters of its label, not the fills
// between. A drag asks for the same sprites a step apart every image, so the answers are kept.
class FixtureSpriteChanges {
public:
    // Appends to `out` the image's rectangles where `before` at `beforeAt` and `after` at
    // `afterAt` differ; a larger picture is one rectangle covering both.
    void between(const QImage& before, QPoint beforeAt, const QImage& after, QPoint afterAt,
                 std::vector<QRect>& out);

    // The part of a sprite that is not transparent: laying the rest leaves what lies under it.
    QRect shown(const QImage& sprite);

private:
    struct Key {
        qint64 before, after;
        QPoint offset;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    // The rectangles where they differ, with `before` at (0, 0) and `after` at `offset`.
    static std::vector<QRect> find(const QImage& before, const QImage& after, QPoint offset);
    // `found`, its narrow rectangles on lines one after the other joined where they fit a step.
    static std::vector<QRect> stacked(std::vector<QRect> found);
    // `rects`, those that cost no more laid as the one covering both joined.
    static std::vector<QRect> joined(std::vector<QRect> rects);
    std::unordered_map<Key, std::vector<QRect>, KeyHash> m_kept;
    std::unordered_map<qint64, QRect> m_shown;
};

}  // namespace Plendra
