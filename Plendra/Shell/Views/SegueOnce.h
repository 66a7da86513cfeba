#pragma once

#include "Presentation/Views/Presenter.h"

namespace Plendra {

// Adds the segue `id` unless the presenter knows it already: a screen installed twice keeps
// the first wiring.
inline void addSegueOnce(Presenter& presenter, const char* id, Presenter::Style style,
                         Presenter::Factory factory) {
    const QString name = QString::fromLatin1(id);
    if (!presenter.hasSegue(name)) presenter.addSegue(name, style, std::move(factory));
}

}  // namespace Plendra
