#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Ground/CanvasGeometry.h"
#include "Ground/LockedListenerSlot.h"
#include "Stage/MatrixPainter.h"
#include "Stage/ZoomViewModel.h"

namespace Plendra {

// Where the canvas shows the running matrix effect's picture, and the picture.
// Effects write from the frame's thread; the canvas reads in its callbacks, so
// both go through a lock and the callbacks receive copies.
class MatrixImageViewModel {
public:
    // The canvas's preview: its frame set to `frame()`, and the picture shown (told from the
    // frame's thread); each attached hears.
    class Listener {
    public:
        virtual void updateSizeMatrixImageView() = 0;
        virtual void updateImageOfMatrixImageView(std::shared_ptr<const MatrixImage> image) = 0;

    protected:
        ~Listener() = default;
    };
    [[nodiscard]] LockedListenerSlot<Listener>::Registration attach(Listener& listener) {
        return {m_listeners, listener};
    }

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
    // Has the listener, if any, put the preview at `frame()`.
    void updateSize();

private:
    void moveBy(double dx, double dy);

    mutable std::mutex m_mutex;
    CanvasRect m_frame{0, 0, 100, 100};
    std::shared_ptr<const MatrixImage> m_image = std::make_shared<MatrixImage>();
    LockedListenerSlot<Listener> m_listeners;
};

}  // namespace Plendra
