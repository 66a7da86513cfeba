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
class TipsViewController : public PassThroughView {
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
    TipsViewModel& m_model;
};

}  // namespace Plendra
