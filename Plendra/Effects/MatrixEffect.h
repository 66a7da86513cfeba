#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Effects/ColorEffect.h"
#include "Ground/CanvasGeometry.h"
#include "Stage/MatrixPainter.h"

namespace Plendra {

// One fixture view as the matrix sees it: its rotated box and its fixture.
struct FixtureViewInfo {
    double width = 0;
    double height = 0;
    double minX = 0;
    double minY = 0;
    int64_t mIndex = 0;
};

// The fixtures of a layer as the pixels of a small picture: each frame the
// effect draws into its painter, and every view takes the colour of the cell
// under its centre through the colour-effect output path.
class MatrixEffect : public ColorEffect {
public:
    static constexpr int64_t kCells = 100;

    explicit MatrixEffect(EffectEngine& engine);

    using ColorEffect::start;
    void start(double at) override;
    void updateFixtures(double time) override;
    void setFixtureViews(std::vector<ViewRef> views) override;
    void removeFixtureViews(const std::vector<ViewRef>& views) override;
    void addFixtureViews(const std::vector<ViewRef>& views) override;
    float loopDurationMillis() override;
    void setLoopDuration(float ms) override;

    virtual void computeMatrixBounds();
    virtual void buildFixtureViewInfos();
    virtual CanvasPoint rotateFixtureView(const TessaroTouchMoveView& view);
    virtual void drawFrame(double, float) {}

    // The painter's cell under a view's centre, kept inside the grid.
    std::pair<int64_t, int64_t> cellOf(const FixtureViewInfo& info) const;
    // A drawing position truncated toward zero; not a number 0, far values bounded.
    static int64_t cellInt(double v);
    // The display colour of a colour step, taken cyclically.
    RgbaColor colorOf(int64_t index) const;
    MatrixPainter& painter() { return *matrixPainter; }
    // How many times the views' infos were built, each a pass over all the views.
    uint64_t infosBuilt() const { return m_infosBuilt; }
    // The colour editor hides its colour-mix button for these.
    virtual bool hidesColorMixButton() const { return true; }

    double minXMatrix = 0;
    double minYMatrix = 0;
    int64_t heightMatrix = 1;
    int64_t widthMatrix = 1;
    std::unique_ptr<MatrixPainter> matrixPainter;
    std::vector<FixtureViewInfo> fixtureViewInfoList;
    float loopDuration = 1;

private:
    // Each view's cell, worked out again only when what cellOf() reads has changed.
    const std::vector<MatrixPainter::Cell>& viewCells();
    struct CellsKey {
        uint64_t infos = 0;
        size_t count = 0;
        double minX = 0, minY = 0;
        int64_t width = 0, height = 0;
        const MatrixPainter* painter = nullptr;
        int64_t painterWidth = 0, painterHeight = 0;
        bool operator==(const CellsKey&) const = default;
    };
    CellsKey m_cellsKey;
    // Moves whenever the view list is built again.
    uint64_t m_infosBuilt = 1;
    std::vector<MatrixPainter::Cell> m_viewCells;
};

// Whether the effect is one of the matrix effects whose colour editor hides
// its colour-mix button (all but bouncing).
bool isMatrixEffect(const Effect& effect);

}  // namespace Plendra
