#pragma once

#include "Effects/MatrixPainterFactory.h"

namespace Plendra {

// Matrix effects painted with Qt (QtMatrixPainter).
class QtMatrixPainterFactory : public MatrixPainterFactory {
public:
    std::unique_ptr<MatrixPainter> make(int64_t width, int64_t height) const override;

    // The program's one; lives for the process, as the shared engine that keeps it.
    static const QtMatrixPainterFactory& shared();
};

}  // namespace Plendra
