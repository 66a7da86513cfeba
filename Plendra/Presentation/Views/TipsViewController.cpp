/*
 * Creates the tips as child widgets, sorts them into three lists and switches screens by hiding
 * all of them and then showing one list. The tip that is open is shared through the model's
 * currentTip, which this code shuts and clears before a switch and lets go of on destruction.
 * Resizing moves a tip until its first display has fixed its geometry.
 */
#include "Presentation/Views/TipsViewController.h"

namespace Plendra {

TipsViewController::TipsViewController(TipsViewModel& model, QWidget* parent)
    : PassThroughView(parent), m_model(model), m_modelLink(model.attach(*this)) {
    setObjectName(QStringLiteral("TipsViewController"));
    using D = TipArrowDirection;
    mainMenuTip = tip("mainMenuTip", "Menu", "Projects, devices and settings", D::Up);
    fixtureSelectionTip =
        tip("fixtureSelectionTip", "Select", "Tap, draw or drag a box to select fixtures", D::Up);
    fixAlignmentTip = tip("fixAlignmentTip", "Arrange", "Line up the selected fixtures", D::Up);
    areaTabsTip = tip("areaTabsTip", "Areas", "Fixtures are grouped in areas", D::Right);
    addFixtureTip = tip("addFixtureTip", "Add Fixtures", "Add fixtures to the canvas", D::Down);
    fixtureMap = tip("fixtureMap", "Canvas", "Pinch to zoom, two fingers to pan", D::Left);
    sceneSelctionTip = tip("sceneSelctionTip", "Scenes", "Choose the scene to edit", D::Up);
    sceneWizardTip = tip("sceneWizardTip", "Scene Wizard", "Make scenes from your picks", D::Up);
    timelineTip = tip("timelineTip", "Timeline", "Time the layers of the scene", D::Up);
    fixtureGroupsTip =
        tip("fixtureGroupsTip", "Groups", "Select saved groups of fixtures", D::Right);
    effectsTip = tip("effectsTip", "Effects", "Add an effect to the selected fixtures", D::Down);
    scenesTip = tip("scenesTip", "Scenes", "Pick the scenes to write", D::Left);
    calendarTip = tip("calendarTip", "Calendar", "Start scenes at set times", D::Up);
    writeProjectTip = tip("writeProjectTip", "Write", "Write the show into the device", D::Left);
    fixtureMapDesignTip =
        tip("fixtureMapDesignTip", "Canvas", "Long press a fixture to pick its colour", D::Left);
    // The lists borrow their pointers: the tips are children of this widget and Qt deletes them
    // with it. A new tip has to be added to one of the lists, since hiding, showing and the
    // clean-up in the destructor go through them.
    fixtureTipArray = {mainMenuTip, fixtureSelectionTip, fixAlignmentTip,
                       areaTabsTip, addFixtureTip,       fixtureMap};
    designTipArray = {sceneSelctionTip,    sceneWizardTip,   timelineTip,
                      fixtureMapDesignTip, fixtureGroupsTip, effectsTip};
    playWriteTipArray = {scenesTip, calendarTip, writeProjectTip};
    // Children made before their parent is shown would appear together with it. The explicit hide
    // keeps the other two groups out of sight, and the fixture group is then marked to be shown
    // with the overlay.
    hideAllTips();
    for (TipsView* t : fixtureTipArray) t->show();
}

// Runs before the QWidget destructor deletes the children, so the tips still exist while they are
// compared. Without the reset the model would keep a pointer to a deleted tip.
TipsViewController::~TipsViewController() {
    // Another overlay may hold the open tip by now.
    for (auto* group : {&designTipArray, &fixtureTipArray, &playWriteTipArray})
        for (TipsView* t : *group)
            if (m_model.currentTip == t) m_model.currentTip = nullptr;
}

TipsView* TipsViewController::tip(const char* name, const char* title, const char* text,
                                  TipArrowDirection arrow) {
    auto* t = new TipsView(m_model, this);
    t->setObjectName(QString::fromLatin1(name));
    t->title = title;
    t->text = text;
    t->arrowDirection = arrow;
    // The same size as the default frameReduce, the collapsed marker.
    t->resize(40, 40);
    return t;
}

// Shuts the open tip before the hiding, whichever overlay it belongs to. The pointer is cleared
// after toggle, so it ends null whatever toggle leaves in it.
void TipsViewController::hideAllTips() {
    if (m_model.currentTip) {
        m_model.currentTip->toggle();
        m_model.currentTip = nullptr;
    }
    for (auto* group : {&designTipArray, &fixtureTipArray, &playWriteTipArray})
        for (TipsView* t : *group) t->hide();
}

// Tips of the wanted group are hidden too and then shown again, so the result does not depend on
// which group was visible before. The mask is updated last, once the set of visible tips is final.
void TipsViewController::showTipGroup(const std::vector<TipsView*>& group) {
    hideAllTips();
    for (TipsView* t : group) t->show();
    updateMask();
}

void TipsViewController::resizeEvent(QResizeEvent*) {
    // Beside the controls they explain, in the canvas screen's layout; fixed once shown.
    const int W = width(), H = height();
    // For a width of 1200 and a height of 800, areaTabsTip goes to (850, 120) and fixtureMap to
    // (680, 400). Two pairs share a point, such as addFixtureTip and effectsTip at (600, 700);
    // they belong to different groups, so they are not shown together.
    const std::pair<TipsView*, QPoint> places[] = {{mainMenuTip, {8, 52}},
                                                   {fixtureSelectionTip, {60, 96}},
                                                   {fixAlignmentTip, {360, 96}},
                                                   {areaTabsTip, {W - 350, 120}},
                                                   {addFixtureTip, {W / 2, H - 100}},
                                                   {fixtureMap, {W / 2 + 80, H / 2}},
                                                   {sceneSelctionTip, {W / 3, 52}},
                                                   {sceneWizardTip, {W - 120, 52}},
                                                   {timelineTip, {W - 260, 52}},
                                                   {fixtureGroupsTip, {W - 350, 420}},
                                                   {effectsTip, {W / 2, H - 100}},
                                                   {scenesTip, {W / 3 + 10, 120}},
                                                   {calendarTip, {W - 200, 52}},
                                                   {writeProjectTip, {W / 3 + 10, H - 120}},
                                                   {fixtureMapDesignTip, {W / 2 + 80, H / 2}}};
    // Tips of a group not yet displayed keep following the size of the overlay. Moving one after
    // its first display would part it from the geometry worked out from its earlier place.
    for (auto [t, at] : places)
        if (!t->isInitialized) t->move(at);
}

}  // namespace Plendra
