#pragma once

#include <QRect>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Plendra {

// The views of an image filed by the squares of it that their boxes meet, to find the views
// under a changed place without looking at every view. Kept from frame to frame: a view is
// filed again only where its box moved. A square holds its boxes in blocks of eight, each
// side apart, so that a place is compared with eight boxes at once where the processor has
// AVX2: a drag looks at some 8,000 filed boxes an image, and one at a time their branches
// took more than the stack of a tenth of its places.
class FixtureViewSquares {
public:
    static constexpr int kSquare = 64;
    // Whether the squares are those of an image of `size` holding `views` views.
    bool fits(QSize size, size_t views) const;
    // Squares for an image of `size` and `views` views, none filed.
    void reset(QSize size, size_t views);
    // Files `view` under `box` (cut to the image; empty: nowhere) instead of where it was.
    void file(uint32_t view, const QRect& box);
    // The views whose boxes meet `place`, each once, in their order, into `found`.
    void find(const QRect& place, std::vector<uint32_t>& found) const;

    struct Block {
        int32_t left[8], top[8], right[8], bottom[8];
        uint32_t view[8];
    };
    struct Square {
        std::vector<Block> blocks;
        uint32_t count = 0;
    };

private:
    void unfile(Square& square, uint32_t view);
    std::vector<Square> m_squares;
    std::vector<QRect> m_boxes;  // where each view is filed
    QSize m_size;
    int m_columns = 0;
};

}  // namespace Plendra
