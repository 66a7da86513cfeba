#pragma once

namespace Plendra {

// What a horizontal swipe on a side container does: a swipe faster than the
// threshold towards the edge slides a shown container out, one away from it slides
// the container in; nothing while a slide still runs, nor for a NaN speed.
enum class SlideStep { None, Out, In };

inline SlideStep slideStepFor(double velocity, bool slidIn, bool sliding, double threshold) {
    if (sliding || !(velocity < -threshold || velocity > threshold)) return SlideStep::None;
    if (velocity > 0) return slidIn ? SlideStep::Out : SlideStep::None;
    return SlideStep::In;
}

template <class Out, class In>
void runSlideStep(SlideStep step, Out out, In in) {
    if (step == SlideStep::Out) out();
    if (step == SlideStep::In) in();
}

}  // namespace Plendra
