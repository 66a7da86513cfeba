// The stack's steps, written once for each width of register: FixtureSpriteBlend.cpp includes
// this once for each, naming the function PLENDRA_STACK_NAME, its instructions
// PLENDRA_STACK_TARGET and the lanes' operations PLENDRA_STACK_STEPS (no include guard). A
// function template cannot take its instructions from its argument, and code built for the
// plain processor may not hold the wide operations.
//
// Each step of a line is made in one register from the ground and every layer over it, and stored
// once. The layers' lanes outside their pictures are masked off, so they read as transparent,
// which leaves what lies under them.
PLENDRA_STACK_TARGET void PLENDRA_STACK_NAME(const uchar* const* ground, uchar* to,
                                             qsizetype toStride, const QRect& area,
                                             const FixtureSpriteBlend::Layer* layers,
                                             size_t count) {
    using Steps = PLENDRA_STACK_STEPS;
    using Pixels = typename Steps::Pixels;
    using Mask = typename Steps::Mask;
    constexpr int kLanes = Steps::kLanes, kBlock = Steps::kBlock;
    PlaceLayer met[kMostAtOnce + 1];
    StepLine parts[kMostAtOnce + 1];
    Mask masks[kMostAtOnce + 1];
    size_t m = 0;
    if (!placeLayers(area, layers, count, met, m))
        return stackPlain(ground, to, toStride, area, layers, count);
    for (int x = area.left(); x <= area.right(); x += kLanes) {
        const int width = std::min(kLanes, area.right() + 1 - x);
        const Mask step = Steps::lanes(0, width);
        // The layers over the step in one pass, each with its lanes' mask; each layer's first
        // block of lines asked for now where the steps ask for it, the others a block ahead of
        // their use: asking for all of a step's at once takes longer than it spares.
        size_t n = 0;
        for (size_t k = 0; k < m; ++k) {
            const PlaceLayer& l = met[k];
            const int left = std::max(l.left, x), right = std::min(l.right, x + width - 1);
            parts[n] = {l.top, l.bottom, l.stride, l.base + intptr_t(x) * 4};
            masks[n] = Steps::lanes(left - x, right + 1 - x);
            if constexpr (Steps::kAskFirstBlock) {
                const intptr_t first = l.base + intptr_t(l.top) * l.stride + intptr_t(left) * 4;
                for (int j = 0; j < kBlock; ++j)
                    __builtin_prefetch(reinterpret_cast<const void*>(first + j * l.stride));
            }
            n += left <= right;
        }
        uchar* out = to + area.top() * toStride + x * 4;
        // With AVX2 a narrow step is stored whole with the pixels beside it read back, where the
        // line has room: a masked store takes many times a plain one on some processors.
        const bool whole = width == kLanes || (x + kLanes) * 4 <= toStride;
// Lambdas would not take the function's instructions, so these are macros.
#define PLENDRA_STORE(at, v) Steps::store(at, v, step, width, whole)
#define PLENDRA_GROUND(y) Steps::load(ground[y] + x * 4, step)
#define PLENDRA_AT(at, mask) Steps::load(reinterpret_cast<const void*>(at), mask)
#define PLENDRA_LAYER(k, y) PLENDRA_AT(parts[k].base + (y)*parts[k].stride, masks[k])
        // A block of lines at once, then two: their blends do not wait on each other, so one
        // fills the others' gaps while a layer's line is being read.
        int y = area.top();
        for (; y + kBlock - 1 <= area.bottom(); y += kBlock, out += kBlock * toStride) {
            Pixels v[kBlock];
#pragma GCC unroll 8
            for (int j = 0; j < kBlock; ++j) v[j] = PLENDRA_GROUND(y + j);
            Pixels any = v[0];
#pragma GCC unroll 8
            for (int j = 1; j < kBlock; ++j) any |= v[j];
            size_t k = 0;
            // A layer over a transparent ground is its own pixels: the ground between the grid's
            // lines is, and the first layer mostly covers the step.
            if (n > 0 && parts[0].top <= y && y + kBlock - 1 <= parts[0].bottom &&
                Steps::none(any)) {
#pragma GCC unroll 8
                for (int j = 0; j < kBlock; ++j) v[j] = PLENDRA_LAYER(0, y + j);
                k = 1;
            }
            for (; k < n; ++k) {
                const StepLine& l = parts[k];
                if (y + kBlock - 1 < l.top || y > l.bottom) continue;
                const intptr_t ahead = l.base + (y + kBlock) * l.stride;
#pragma GCC unroll 8
                for (int j = 0; j < kBlock; ++j)
                    __builtin_prefetch(reinterpret_cast<const void*>(ahead + j * l.stride));
                // Mostly the layer holds all the block's lines: laid without asking for each.
                if (l.top <= y && y + kBlock - 1 <= l.bottom) {
                    const intptr_t line = ahead - kBlock * l.stride;
                    const Mask mask = masks[k];
#pragma GCC unroll 8
                    for (int j = 0; j < kBlock; ++j)
                        v[j] = Steps::over(PLENDRA_AT(line + j * l.stride, mask), v[j]);
                    continue;
                }
                // The lines of the block that the layer holds (one at least).
#pragma GCC unroll 8
                for (int j = 0; j < kBlock; ++j)
                    if (y + j >= l.top && y + j <= l.bottom)
                        v[j] = Steps::over(PLENDRA_LAYER(k, y + j), v[j]);
            }
#pragma GCC unroll 8
            for (int j = 0; j < kBlock; ++j) PLENDRA_STORE(out + j * toStride, v[j]);
        }
        for (; y < area.bottom(); y += 2, out += 2 * toStride) {
            Pixels v = PLENDRA_GROUND(y), w = PLENDRA_GROUND(y + 1);
            size_t k = 0;
            if (n > 0 && parts[0].top <= y && y < parts[0].bottom && Steps::none(v | w)) {
                const intptr_t line = parts[0].base + y * parts[0].stride;
                v = PLENDRA_AT(line, masks[0]);
                w = PLENDRA_AT(line + parts[0].stride, masks[0]);
                k = 1;
            }
            for (; k < n; ++k) {
                const StepLine& l = parts[k];
                if (y + 1 < l.top || y > l.bottom) continue;
                const intptr_t line = l.base + y * l.stride;
                __builtin_prefetch(reinterpret_cast<const void*>(line + 2 * l.stride));
                __builtin_prefetch(reinterpret_cast<const void*>(line + 3 * l.stride));
                if (l.top <= y && y + 1 <= l.bottom) {
                    const Pixels s0 = PLENDRA_AT(line, masks[k]),
                                 s1 = PLENDRA_AT(line + l.stride, masks[k]);
                    v = Steps::over(s0, v);
                    w = Steps::over(s1, w);
                    continue;
                }
                if (y >= l.top) v = Steps::over(PLENDRA_AT(line, masks[k]), v);
                if (y + 1 <= l.bottom) w = Steps::over(PLENDRA_AT(line + l.stride, masks[k]), w);
            }
            PLENDRA_STORE(out, v);
            PLENDRA_STORE(out + toStride, w);
        }
        if (y == area.bottom()) {
            Pixels v = PLENDRA_GROUND(y);
            for (size_t k = 0; k < n; ++k)
                if (y >= parts[k].top && y <= parts[k].bottom)
                    v = Steps::over(PLENDRA_LAYER(k, y), v);
            PLENDRA_STORE(out, v);
        }
    }
}
