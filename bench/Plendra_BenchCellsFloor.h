#pragma once

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Canvas/Views/FixtureCellLayer.h"
#include "Ground/TessaroTouchMoveView.h"

namespace PlendraBench {

// The plainest fast way to show a frame of new cell colours: the image is kept between frames,
// so only the cells' pixels change and nothing else is copied, read or drawn.
struct CellsFloor {
    QImage image{1920, 1080, QImage::Format_ARGB32_Premultiplied};
    std::vector<QRect> rects;
    explicit CellsFloor(const std::vector<Plendra::TessaroTouchMoveView::Ref>& cells) {
        image.fill(Qt::transparent);
        for (const auto& cell : cells) {
            const Plendra::CanvasRect& r = cell->frame();
            rects.emplace_back(int(r.x), int(r.y), int(r.width), int(r.height));
        }
    }
    void draw(const std::vector<Plendra::TessaroTouchMoveView::Ref>& cells) {
        auto* out = reinterpret_cast<uint32_t*>(image.bits());
        const auto stride = size_t(image.bytesPerLine()) / 4;
        for (size_t i = 0; i < rects.size(); ++i) {
            const uint32_t fill =
                Plendra::FixtureCellLayer::opaquePixelOf(cells[i]->fixtureFillColor);
            const QRect& r = rects[i];
            uint32_t* row = out + size_t(r.y()) * stride + size_t(r.x());
            for (int y = 0; y < r.height(); ++y, row += stride) std::fill_n(row, r.width(), fill);
        }
    }
};

}  // namespace PlendraBench
