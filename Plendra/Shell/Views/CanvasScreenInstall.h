#pragma once

#include <QPointer>
#include <functional>
#include <memory>

namespace Plendra {

struct AppModels;
class FixtureArrangerViewController;
class Presenter;

// The canvas screen made last, null once it is gone.
using CanvasScreenSlot = std::shared_ptr<QPointer<FixtureArrangerViewController>>;

// Makes the canvas screen what the app pushes for an open project
// ("FixtureArrangerSegue"), over the process's `models`; answers where the screen it makes is
// found.
CanvasScreenSlot installCanvasScreen(Presenter& presenter, std::function<void()> openLeftMenu,
                                     const AppModels& models);

}  // namespace Plendra
