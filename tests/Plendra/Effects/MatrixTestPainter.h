/*
 * Gives effect tests a painter that logs draw calls and keeps a plain array of cells, stored row
 * by row, in place of a real raster. The fixture hands out its factory through painters(), and a
 * test gets the painter back with painterOf() to read calls, ofKind() and cells. Fills write to
 * cells; loadPixelData() copies them to loaded, and loadedPixel() reads that copy alone, so a fill
 * made after a load stays unseen until the next load.
 */
#pragma once

#include <string>
#include <vector>

#include "EffectTestSupport.h"
#include "Effects/MatrixEffect.h"
#include "Stage/MatrixPainter.h"

namespace PlendraTest {

// A painter that keeps every call and paints solid rectangles into its cells,
// so the effects' geometry and their sampling can be read without a raster
// library. Gradients and fans are only recorded.
class MatrixTestPainter : public Plendra::MatrixPainter {
public:
    struct Call {
        std::string op;
        // The order follows op: x, y, w, h for fill, linear and vertical; cx, cy, r0, r1 for
        // radial; count, a0, a1, r0, r1, cx, cy for fan; empty for render.
        std::vector<double> args;
        Colors colors;
        Locations locations;
    };

    MatrixTestPainter(int64_t w, int64_t h)
        : MatrixPainter(w, h), cells(size_t(w * h), {0, 0, 0, 0}) {}

    void fillRect(const Plendra::RgbaColor& c, int64_t x, int64_t y, int64_t w,
                  int64_t h) override {
        calls.push_back({"fill", {double(x), double(y), double(w), double(h)}, {c}, {}});
        // Only the painting is clipped, the recorded call keeps the asked rectangle: x -1 with w 3
        // is logged as such but colours columns 0 and 1.
        for (int64_t j = std::max<int64_t>(y, 0); j < std::min(y + h, heightMatrix); ++j)
            for (int64_t i = std::max<int64_t>(x, 0); i < std::min(x + w, widthMatrix); ++i)
                cells[size_t(i + j * widthMatrix)] = c;
    }
    void drawLinearGradient(const Colors& c, const Locations& l, int64_t x, int64_t y, int64_t w,
                            int64_t h) override {
        calls.push_back({"linear", {double(x), double(y), double(w), double(h)}, c, l});
    }
    void drawRadialGradient(const Colors& c, const Locations& l, double cx, double cy, double r0,
                            double r1) override {
        calls.push_back({"radial", {cx, cy, r0, r1}, c, l});
    }
    void drawClippedVerticalGradient(const Colors& c, const Locations& l, int64_t x, int64_t y,
                                     int64_t w, int64_t h) override {
        calls.push_back({"vertical", {double(x), double(y), double(w), double(h)}, c, l});
    }
    void drawSectorFan(const Colors& c, int64_t count, double a0, double a1, double r0, double r1,
                       double cx, double cy) override {
        calls.push_back({"fan", {double(count), a0, a1, r0, r1, cx, cy}, c, {}});
    }
    void loadPixelData() override {
        loaded = cells;
        ++loads;
    }
    void renderColors() override { calls.push_back({"render", {}, {}, {}}); }
    // A new default image on each call, with nothing of cells in it.
    std::shared_ptr<const Plendra::MatrixImage> snapshot() const override {
        return std::make_shared<Plendra::MatrixImage>();
    }

    std::vector<Call> ofKind(const std::string& op) const {
        std::vector<Call> out;
        for (const auto& c : calls)
            if (c.op == op) out.push_back(c);
        return out;
    }

    std::vector<Call> calls;
    std::vector<Plendra::RgbaColor> cells;
    std::vector<Plendra::RgbaColor> loaded;
    int loads = 0;

protected:
    // Transparent black until the first load. After that x and y must lie inside the matrix, as
    // they index the copy directly.
    Plendra::RgbaColor loadedPixel(int64_t x, int64_t y) const override {
        if (loaded.empty()) return {0, 0, 0, 0};
        return loaded[size_t(x + y * widthMatrix)];
    }
};

class MatrixTestPainterFactory : public Plendra::MatrixPainterFactory {
public:
    std::unique_ptr<Plendra::MatrixPainter> make(int64_t w, int64_t h) const override {
        return std::make_unique<MatrixTestPainter>(w, h);
    }
};

// An effect test whose matrix effects paint with the recording painter.
class MatrixEffectTest : public EffectTest {
protected:
    const Plendra::MatrixPainterFactory& painters() const override { return m_painters; }

    // The cast is unchecked, so it holds only for an effect whose painter came from this fixture's
    // factory.
    static MatrixTestPainter& painterOf(Plendra::MatrixEffect& e) {
        return static_cast<MatrixTestPainter&>(e.painter());
    }

private:
    MatrixTestPainterFactory m_painters;
};

}  // namespace PlendraTest
