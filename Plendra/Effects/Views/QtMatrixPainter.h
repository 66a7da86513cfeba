#pragma once

#include <QImage>

#include "Stage/MatrixPainter.h"

namespace Plendra {

// The matrix picture as a premultiplied ARGB image painted in place with
// antialiasing. Gradients never extend beyond their ends: each is clipped to
// its band or ring.
class QtMatrixPainter : public MatrixPainter {
public:
    QtMatrixPainter(int64_t width, int64_t height);

    void fillRect(const RgbaColor& color, int64_t x, int64_t y, int64_t w, int64_t h) override;
    void drawLinearGradient(const Colors& colors, const Locations& locations, int64_t x, int64_t y,
                            int64_t w, int64_t h) override;
    void drawRadialGradient(const Colors& colors, const Locations& locations, double cx, double cy,
                            double startRadius, double endRadius) override;
    void drawClippedVerticalGradient(const Colors& colors, const Locations& locations, int64_t x,
                                     int64_t y, int64_t w, int64_t h) override;
    void drawSectorFan(const Colors& colors, int64_t count, double a0, double a1,
                       double innerRadius, double outerRadius, double cx, double cy) override;
    void loadPixelData() override;
    void renderColors() override;
    std::shared_ptr<const MatrixImage> snapshot() const override;

    const QImage& matrixImage() const { return m_image; }

protected:
    RgbaColor loadedPixel(int64_t x, int64_t y) const override;
    void loadedPixels(const Cell* cells, size_t count, RgbaColor* out) const override;

private:
    QImage m_image;
    QImage m_data;
    // m_data's pixels, read once per cell: set with m_data, which nothing else changes.
    struct Loaded {
        const QRgb* pixels = nullptr;
        int64_t width = 0, height = 0, stride = 0;
    } m_loaded;
};

}  // namespace Plendra
