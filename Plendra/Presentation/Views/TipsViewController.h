#pragma once

#include <QPointer>
#include <array>
#include <vector>

#include "Presentation/Views/PassThroughView.h"
#include "Presentation/Views/TipsView.h"

namespace Plendra {

// The tips overlay of the canvas: fifteen tips in three groups, one per main
// screen; only the group of the screen shown is visible. Touches beside the
// tips reach the canvas below.
class TipsViewController : public PassThroughView, private TipsViewModel::Listener {
    Q_OBJECT
public:
    explicit TipsViewController(TipsViewModel& model, QWidget* parent = nullptr);
    ~TipsViewController() override;

    TipsView *mainMenuTip, *fixtureSelectionTip, *fixAlignmentTip, *areaTabsTip, *addFixtureTip,
        *fixtureMap, *sceneSelctionTip, *sceneWizardTip, *timelineTip, *fixtureGroupsTip,
        *effectsTip, *scenesTip, *calendarTip, *writeProjectTip, *fixtureMapDesignTip;
    std::vector<TipsView*> designTipArray, fixtureTipArray, playWriteTipArray;

    void hideAllTips();
    void showTipGroup(const std::vector<TipsView*>& group);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    TipsView* tip(const char* name, const char* title, const char* text, TipArrowDirection arrow);
    // Each screen's group; the timeline and the wizard show none.
    void showDesignTip() override { showTipGroup(designTipArray); }
    void showFixtureTip() override { showTipGroup(fixtureTipArray); }
    void showPlayWriteTip() override { showTipGroup(playWriteTipArray); }
    void showTimelineTip() override { hideAllTips(); }
    void showWizardTip() override { hideAllTips(); }

    TipsViewModel& m_model;
    ListenerSlot<TipsViewModel::Listener>::Registration m_modelLink;
};

}  // namespace Plendra
