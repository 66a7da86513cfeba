/*
 * Keeps a list of balls and paints them one frame at a time: background, a gradient disc per ball,
 * pixel load, then the move that the next frame will show. Parameter changes derive ball size,
 * count and speed under the engine's effect lock, while a colour change recolours the existing
 * balls without disturbing their flight. A ball's x and y are its top-left corner, and one
 * sizeBall serves the whole list.
 */
#include "Effects/BouncingMatrixEffect.h"

#include <algorithm>
#include <cmath>

#include "Effects/EffectEngine.h"

namespace Plendra {

BouncingMatrixEffect::BouncingMatrixEffect(EffectEngine& engine) : MatrixEffect(engine) {
    for (auto name : parameterNames())
        BouncingMatrixEffect::setParameter(name, m_engine.currentLayerParameterValue(name));
}

const std::vector<EffectParameterName>& BouncingMatrixEffect::parameterNames() const {
    using N = EffectParameterName;
    static const std::vector<EffectParameterName> names = {N::Number, N::Size, N::Gradient,
                                                           N::Collide};
    return names;
}

// Step 0 is the background, so balls cycle through the rest: with 4 steps, balls 0 to 3 take steps
// 1, 2, 3, 1. Below two steps they are red.
RgbaColor BouncingMatrixEffect::ballColor(int64_t g) const {
    const auto n = int64_t(mColors.size());
    if (n < 2) return {1, 0, 0, 1};
    return colorOf(1 + g % (n - 1));
}

void BouncingMatrixEffect::setParameter(EffectParameterName name, int value) {
    ColorEffect::setParameter(name, value);
    m_engine.effectLock.syncOrInline([&] {
        // Size 0 to 100 maps to a diameter of 5 to 50 cells.
        sizeBall = mSignal->size() * 45 / 100 + 5;
        const int64_t count = number == 0 ? 1 : std::clamp<int64_t>(cellInt(number), 0, kMaxBalls);
        // Only Number throws new balls; the other parameters leave those in flight where they are.
        if (name == EffectParameterName::Number) {
            items.clear();
            const int64_t w = matrixPainter->widthMatrix, h = matrixPainter->heightMatrix;
            auto& random = m_engine.random;
            for (int64_t g = 0; g < count; ++g) {
                BounceEffectItem ball;
                ball.color = ballColor(g);
                const auto x0 = float(random.below(uint64_t(w)));
                const auto y0 = float(random.below(uint64_t(h)));
                // Velocities scale with the matrix: at speed 1 a ball crosses it in 500 to 1999
                // frames, whatever its width.
                ball.vx = float(w) / float(500 + random.below(1500));
                ball.vy = float(h) / float(500 + random.below(1500));
                ball.originX = ball.x = x0;
                ball.originY = ball.y = y0;
                items.push_back(ball);
            }
        }
        speed = float(cellInt(speedProportion * 100)) * 50 / 100 + 1;
    });
}

void BouncingMatrixEffect::colorsChanged() {
    if (!mColors.empty()) colorBackground = colorOf(0);
    for (size_t i = 0; i < items.size(); ++i) items[i].color = ballColor(int64_t(i));
}

void BouncingMatrixEffect::drawFrame(double, float) {
    MatrixPainter& painter = *matrixPainter;
    painter.fillRect(colorBackground, 0, 0, painter.widthMatrix, painter.heightMatrix);
    const double r = sizeBall * 0.5;
    for (const auto& ball : items)
        painter.drawRadialGradient({ball.color, {0, 0, 0, 0}}, {(100 - gradient) / 100.0, 1},
                                   ball.x + r, ball.y + r, 0, r);
    painter.loadPixelData();
    // The step runs here, after the drawing, on the frame's own queue: the
    // balls are never moved while they are drawn or rebuilt.
    moveBalls();
}

void BouncingMatrixEffect::moveBalls() {
    const auto w = float(matrixPainter->widthMatrix), h = float(matrixPainter->heightMatrix);
    for (auto& b : items) {
        b.x += speed * b.vx;
        b.y += speed * b.vy;
        // Turning only a ball that heads outwards matters, as positions are not pulled back: one
        // still past the edge would otherwise flip every frame and stick there.
        if (b.vx < 0 && b.x <= 0) b.vx = -b.vx;
        if (b.vy < 0 && b.y <= 0) b.vy = -b.vy;
        if (b.x > w - sizeBall && b.vx > 0) b.vx = -b.vx;
        if (b.y > h - sizeBall && b.vy > 0) b.vy = -b.vy;
    }
    if (collide != 1) return;
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j) {
            auto& a = items[i];
            auto& b = items[j];
            const float dx = a.x - b.x, dy = a.y - b.y;
            if (std::fabs(dx) > sizeBall || std::fabs(dy) > sizeBall) continue;
            const float d2 = dx * dx + dy * dy;
            // Balls on the same spot have no line between them: nothing to exchange.
            if (d2 > sizeBall * sizeBall || d2 == 0) continue;
            // A positive product means the pair is already parting. Otherwise they swap the
            // velocity along their line, as equal masses do: a at x 0 with vx 1 and b at x 4 with
            // vx -1 give -8, then -0.5 after the division, and leave with -1 and 1.
            float wv = (a.vx - b.vx) * dx + (a.vy - b.vy) * dy;
            if (wv > 0) continue;
            wv /= d2;
            a.vx -= dx * wv;
            a.vy -= dy * wv;
            b.vx += dx * wv;
            b.vy += dy * wv;
        }
}

}  // namespace Plendra
