#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "Canvas/PlayWriteScreenContext.h"
#include "Shell/CanvasSharedModels.h"

namespace Plendra {

class FixtureArrangerViewController;
class Presenter;

// The canvas screen made last, null once it is gone.
using CanvasScreenSlot = std::shared_ptr<QPointer<FixtureArrangerViewController>>;

// Makes the canvas screen what the app pushes for an open project
// ("FixtureArrangerSegue"), on `models`, entering play and write through `playWrite`; answers
// where the screen it makes is found.
CanvasScreenSlot installCanvasScreen(Presenter& presenter, std::function<void()> openLeftMenu,
                                     PlayWriteScreenContext playWrite, CanvasSharedModels models);

}  // namespace Plendra
