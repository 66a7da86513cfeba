#pragma once

#include "Ground/ListenerSlot.h"
#include "Stage/FixtureViewControls.h"

namespace Plendra {

class EffectEngine;
class FixtureViewModel;
class LightUpFixtureModel;
class TessaroFileManager;

// Lights a picked view's real fixture (or switches it back) while the light-up
// model may: the views of the current area only, unless that is the first
// area, which holds every fixture.
void lightUpFixtureView(LightUpFixtureModel& light, TessaroTouchMoveView& view, bool lit);

// The fixture view model's side in the effects engine and the fixture library, attached
// to the model while this lives: every effect view gets the control object the file
// manager makes for it (none made: none taken), filed under its area and the first area;
// deleting lets go of it in every area list; selection edits the current layer and lights
// the picked fixture. The area list's refresh is the owner's (refreshAreaCells).
class FixtureViewEngineLinks : public FixtureViewControls {
public:
    FixtureViewEngineLinks(FixtureViewModel& viewModel, EffectEngine& engine,
                           const TessaroFileManager& files, LightUpFixtureModel& light);
    ~FixtureViewEngineLinks() override = default;
    FixtureViewEngineLinks(const FixtureViewEngineLinks&) = delete;
    FixtureViewEngineLinks& operator=(const FixtureViewEngineLinks&) = delete;

    bool attachControlObject(const TessaroFixture& fixture, int offset,
                             const TessaroTouchMoveView::Ref& view, TessaroArea* area,
                             TessaroArea* firstArea) override;
    void detachControlObject(const TessaroTouchMoveView& view) override;
    void detachControlObjects(const std::vector<const TessaroTouchMoveView*>& views) override;
    void currentLayerSelection(TessaroTouchMoveView& view, bool selected) override;
    void inOneSelection(const std::function<void()>& reports) override;
    void lightUp(TessaroTouchMoveView& view, bool lit) override;

private:
    FixtureViewModel& m_viewModel;
    EffectEngine& m_engine;
    const TessaroFileManager& m_files;
    LightUpFixtureModel& m_light;
    // Last: the model stops calling before anything else goes.
    ListenerSlot<FixtureViewControls>::Registration m_link;
};

}  // namespace Plendra
