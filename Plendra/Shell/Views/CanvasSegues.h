#pragma once

namespace Plendra {

class Presenter;

// The editors the canvas opens by name that no other screen registers: the
// colour picker ("SelectColorSegue"), the one-channel slider
// ("SingleChannelSliderSegue"), the effect chooser ("EffectSelectionSegue") and
// the patch screen ("PatchSegue"); and the canvas's preparation of every
// editor it opens. Segues already known stay.
void installCanvasSegues(Presenter& presenter, bool phone);

}  // namespace Plendra
