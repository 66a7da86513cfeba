#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "Ground/ShellSettings.h"

namespace Plendra {

struct AppModels;
class FixtureArrangerViewController;
class Presenter;

// The canvas screen made last, null once it is gone.
using CanvasScreenSlot = std::shared_ptr<QPointer<FixtureArrangerViewController>>;

// Makes the canvas screen what the app pushes for an open project ("FixtureArrangerSegue"),
// laid out for `idiom` over the process's `models`, and its advanced colour screen
// ("AdvancedColorSegue"); answers where the screen it makes is found. Its title bar's menu
// button calls `openLeftMenu`.
CanvasScreenSlot installCanvasScreen(Presenter& presenter, const AppModels& models, Idiom idiom,
                                     std::function<void()> openLeftMenu);

}  // namespace Plendra
