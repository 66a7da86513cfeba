/*
 * Gives each caller a new blank painter of its own, through one shared factory built on first use.
 */
#include "Effects/MatrixPainterFactory.h"

namespace Plendra {

std::unique_ptr<MatrixPainter> MatrixPainterFactory::make(int64_t width, int64_t height) const {
    return std::make_unique<BlankMatrixPainter>(width, height);
}

const MatrixPainterFactory& MatrixPainterFactory::blank() {
    static const MatrixPainterFactory factory;
    return factory;
}

}  // namespace Plendra
