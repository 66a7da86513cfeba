#pragma once

#include <cstdint>
#include <memory>

#include "Stage/MatrixPainter.h"

namespace Plendra {

// Makes the painter each matrix effect draws its picture with. Drawing needs a raster
// library the core does not link: this one's painters draw nothing, and the views give the
// program's engine the real one.
class MatrixPainterFactory {
public:
    MatrixPainterFactory() = default;
    virtual ~MatrixPainterFactory() = default;
    MatrixPainterFactory(const MatrixPainterFactory&) = delete;
    MatrixPainterFactory& operator=(const MatrixPainterFactory&) = delete;

    virtual std::unique_ptr<MatrixPainter> make(int64_t width, int64_t height) const;

    // The one whose painters draw nothing; lives for the process.
    static const MatrixPainterFactory& blank();
};

}  // namespace Plendra
