#pragma once

#include "Effects/MatrixPainterFactory.h"
#include "Shell/AppModels.h"

namespace PlendraTest {

// The process's models for a test that uses them without the program's window: made by the
// assembly's own list, with these painters and a cloud that asks nothing; the same ones when
// already made.
inline Plendra::AppModels& appModels(
    const Plendra::MatrixPainterFactory& painters = Plendra::MatrixPainterFactory::blank()) {
    return Plendra::AppModels::ofProcess({.painters = painters});
}

}  // namespace PlendraTest
