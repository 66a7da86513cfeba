#pragma once

namespace Plendra {

struct AppModels;
class Presenter;

// The editors the canvas opens by name that no other screen registers: the
// colour picker ("SelectColorSegue"), the one-channel slider
// ("SingleChannelSliderSegue"), the effect chooser ("EffectSelectionSegue") and
// the patch screen ("PatchSegue"), over `models`; and the canvas's preparation of every
// editor it opens. Segues already known stay.
void installCanvasSegues(Presenter& presenter, const AppModels& models, bool phone);

}  // namespace Plendra
