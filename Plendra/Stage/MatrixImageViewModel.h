#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Ground/CanvasGeometry.h"
#include "Stage/MatrixPainter.h"
#include "Stage/ZoomViewModel.h"

namespace Plendra {

// Where the canvas shows the running matrix effect's picture, and the picture.
// Effects write from the frame's thread; the canvas reads in its callbacks, so
// both go through a lock and the callbacks receive copies.
class MatrixImageViewModel {
public:
    CanvasRect frame() const;
    void setFrame(CanvasRect value);
    std::shared_ptr<const MatrixImage> image() const;
    void setImage(std::shared_ptr<const MatrixImage> value);

    // Calls the image callback with the current image.
    void updateImage();
    void notifyFrameChanged(double ax, double ay, double bx, double by);
    void notifyImageFrame(double dx, double dy);
    void applyPinchZoom(const ZoomViewModel& zoom);
    void updateForZoom(const ZoomViewModel& zoom);

    std::function<void()> updateSizeMatrixImageView;
    std::function<void(std::shared_ptr<const MatrixImage>)> updateImageOfMatrixImageView;

private:
    void moveBy(double dx, double dy);

    mutable std::mutex m_mutex;
    CanvasRect m_frame{0, 0, 100, 100};
    // The frame as set or moved, before any zoom reset scaled it.
    CanvasRect m_base = m_frame;
    std::shared_ptr<const MatrixImage> m_image = std::make_shared<MatrixImage>();
};

}  // namespace Plendra
