#pragma once

namespace Plendra {

// How many pixels the canvas's writers make at once: up to sixteen in one register where the
// processor has AVX-512, eight a register with AVX2, else a pixel or a run at a time. The cell
// layer and the sprite blend both take the widest there is; a test narrows it to hold each way
// against the others.
class PixelLanes {
public:
    enum class Lanes { Plain, Avx2, Avx512 };
    static Lanes widest();
    // The widest a processor with these instruction sets takes.
    static Lanes lanesFor(bool avx512f, bool avx512bw, bool avx2);
    // Writes with at most `widest` (the processor's still the bound); gives the limit before.
    static Lanes limit(Lanes widest);
};

}  // namespace Plendra
