/*
 * Each make() call gives its caller a new QtMatrixPainter to own, while shared() builds its single
 * factory on first use.
 */
#include "Effects/Views/QtMatrixPainterFactory.h"

#include "Effects/Views/QtMatrixPainter.h"

namespace Plendra {

std::unique_ptr<MatrixPainter> QtMatrixPainterFactory::make(int64_t width, int64_t height) const {
    return std::make_unique<QtMatrixPainter>(width, height);
}

const QtMatrixPainterFactory& QtMatrixPainterFactory::shared() {
    static const QtMatrixPainterFactory factory;
    return factory;
}

}  // namespace Plendra
