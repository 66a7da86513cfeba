/*
 * Applies edits of the selected fixtures' properties to the stored fixture and its canvas view
 * together, then saves and redraws for most of them. A value list goes through
 * setChangingProperty, changePropertyIndex and applyChangedProperty, which picks the change to
 * make and tells the attached screen. Area changes are the widest: they also touch layers, cells,
 * groups and effects, and can be held back by a warning. The selection is asked from the canvas on
 * each call and not kept here.
 */
#include "Patch/FixturePropertyViewModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Patch/PatchViewModel.h"
#include "Patch/SizeType.h"
#include "Stage/TessaroMatrixView.h"
#include "Store/TessaroGroup.h"
#include "Store/TessaroGroupPosition.h"

namespace Plendra {

namespace {

// An area that is not among the current ones gets the first area's colour, and index 0 is used
// when there are no areas at all.
RgbaColor areaColour(const ProjectManager& manager, TessaroArea* area) {
    const auto& colours = ProjectManager::areaColors();
    auto& areas = manager.currentAreas;
    auto at = std::find(areas.begin(), areas.end(), area);
    int64_t c = at == areas.end() ? (areas.empty() ? 0 : areas.front()->color()) : (*at)->color();
    int64_t n = int64_t(colours.size());
    // The second modulo keeps the index in range for negative codes: with 5 colours, -1 gives (-1
    // + 5) % 5 = 4, and 7 gives 2.
    const auto& rgb = colours[size_t(((c % n) + n) % n)];
    return RgbaColor{rgb[0], rgb[1], rgb[2], 1};
}

void reselect(TessaroTouchMoveView& view) {
    view.setTessaroSelectedMode(TessaroSelectedMode::Selected);
    view.canUpdateEffect = true;
}

}  // namespace

FixturePropertyViewModel::FixturePropertyViewModel(ProjectManager& manager, Neighbours neighbours)
    : m_manager(manager),
      m_neighbours(std::move(neighbours)),
      m_areaMoverLink(manager.attach(m_areaMover)) {}

FixturePropertyViewModel::~FixturePropertyViewModel() = default;

void FixturePropertyViewModel::AreaMover::moveSelectedFixturesToArea(TessaroArea* area) {
    // The target is passed through selectedFixturesArea, where the move reads it. A new area must
    // have been flagged through newArea() before this call for the move to be limited to the first
    // area's fixtures.
    model.selectedFixturesArea = area;
    model.moveSelectedFixturesToArea();
}

std::vector<FixturePropertyViewModel::Selected> FixturePropertyViewModel::selected() const {
    return m_neighbours.selectedFixtures ? m_neighbours.selectedFixtures()
                                         : std::vector<Selected>{};
}

std::vector<TessaroFixture*> FixturePropertyViewModel::selectedStoredFixtures() const {
    std::vector<TessaroFixture*> fixtures;
    for (const auto& s : selected())
        if (s.fixture) fixtures.push_back(s.fixture);
    return fixtures;
}

std::vector<TessaroFixture*> FixturePropertyViewModel::fixturesLeaving(int64_t areaIndex) const {
    const auto& areas = m_manager.currentAreas;
    TessaroArea* target =
        areaIndex >= 0 && size_t(areaIndex) < areas.size() ? areas[size_t(areaIndex)] : nullptr;
    auto fixtures = selectedStoredFixtures();
    // With an index outside the areas there is no target, nothing is erased and the whole stored
    // selection counts as leaving.
    std::erase_if(fixtures, [target](TessaroFixture* f) { return target && f->area() == target; });
    return fixtures;
}

void FixturePropertyViewModel::redraw() const {
    if (m_neighbours.redraw) m_neighbours.redraw();
}

// Only size and area have a value list here; for other properties selectionData keeps its previous
// contents.
void FixturePropertyViewModel::setChangingProperty(AddFixtureSelectionType property) {
    m_changingProperty = property;
    if (property == AddFixtureSelectionType::SIZE) {
        selectionData = SizeTypes::shortNames();
        selectionData.pop_back();  // "Various" is never chosen
    } else if (property == AddFixtureSelectionType::AREA) {
        selectionData = m_manager.currentAreaNames();
    }
}

void FixturePropertyViewModel::applyChangedProperty() {
    switch (m_changingProperty) {
        case AddFixtureSelectionType::SIZE:
            // Only the five stored sizes and Various name a row.
            if (changePropertyIndex >= 0 &&
                changePropertyIndex <= int64_t(TessaroTouchMoveSize::Various)) {
                selectedFixturesSize = TessaroTouchMoveSize(changePropertyIndex);
                changeSize();
                if (auto* l = listener()) l->updateSizeLabel(changePropertyIndex);
            }
            break;
        case AddFixtureSelectionType::AREA:
            // Only fixtures that would really change area are checked, so picking the area they
            // are already in raises no warning. When a warning is due nothing moves yet, but
            // changePropertyIndex keeps the picked row, so a later changeArea() still knows the
            // target.
            if (m_manager.selectedFixturesUsedInLayers(fixturesLeaving(changePropertyIndex))) {
                if (auto* w = m_areaChangeWarnings.get()) w->showEffectsWillChangeMessage(false);
            } else {
                changeArea();
            }
            break;
        case AddFixtureSelectionType::ROTATION:
            if (auto* l = listener()) l->updateRotationLabel(selectedFixturesRotation);
            break;
        default:
            break;
    }
    if (auto* l = listener()) l->reloadEditTableView();
}

void FixturePropertyViewModel::changeName(const std::string& name) {
    const auto fixtures = selected();
    // Names that differ are shown as "Various": the field left as shown renames nothing.
    const auto differs = [&name](const Selected& s) {
        return s.fixture && s.fixture->name().value_or("") != name;
    };
    // With fixtures A and B shown as "Various", submitting "Various" returns here, while "Spot"
    // renames both.
    if (name == selectedFixtureName && std::any_of(fixtures.begin(), fixtures.end(), differs))
        return;
    for (auto& s : fixtures)
        if (s.fixture) s.fixture->setName(name);
    selectedFixtureName = name;
    m_manager.saveContext();
    redraw();
}

void FixturePropertyViewModel::changeShape(TessaroTouchMoveShape shape) {
    for (auto& s : selected()) {
        auto& v = *s.view;
        if (v.shape != TessaroTouchMoveShape::Circle && v.shape != TessaroTouchMoveShape::Square)
            continue;  // only single fixtures can be round or square
        if (shape == TessaroTouchMoveShape::Circle || shape == TessaroTouchMoveShape::Square) {
            v.shape = shape;
            if (s.fixture) s.fixture->setShape(shape == TessaroTouchMoveShape::Circle ? 1 : 5);
        }
        // The test reads the view's shape after the assignment above, so it covers views just made
        // square as well as those that were square already.
        if (v.shape == TessaroTouchMoveShape::Square) v.fixtureFillColor = RgbaColor::white();
        reselect(v);
    }
}

void FixturePropertyViewModel::changeSize() {
    // Various is a display value for mixed sizes, so no fixture is given it; the save and redraw
    // below still run.
    if (selectedFixturesSize != TessaroTouchMoveSize::Various) {
        for (auto& s : selected()) {
            s.view->tessaroViewSize = selectedFixturesSize;
            s.view->applySize();
            if (s.fixture) s.fixture->setSize(int16_t(selectedFixturesSize));
        }
    }
    m_manager.saveContext();
    redraw();
}

void FixturePropertyViewModel::changeRotation(int64_t degrees) {
    // The stored rotation is 16 bits wide. Without the clamp 40000 would wrap to a negative angle;
    // here it becomes 32767 for the store, the view and the label alike.
    degrees = std::clamp<int64_t>(degrees, -32768, 32767);
    // The edit screen's slider names no property: a list picked before would be applied
    // again, to the fixtures selected now, at every step of the slider.
    m_changingProperty = AddFixtureSelectionType::ROTATION;
    for (auto& s : selected()) {
        if (s.fixture) s.fixture->setRotationDegrees(int16_t(degrees));
        s.view->setRotationAngle(double(degrees));
        // The same angle in radians: 90 degrees become 90 / 180 * pi, about 1.571.
        s.view->angleToMove = double(degrees) / 180.0 * std::numbers::pi;
        s.view->applyRotation();
        // Must be set before applyChangedProperty, whose rotation case sends this value to the
        // label. Both run once per selected fixture, so an empty selection leaves the label alone.
        selectedFixturesRotation = degrees;
        applyChangedProperty();
    }
    m_manager.saveContext();
    redraw();
}

// Matrix views take the arrangement themselves, while other views of matrix or bar shape have
// their cell tags rewritten here. Single fixtures skip both branches, yet their stored arrangement
// code is still set.
void FixturePropertyViewModel::changeMatrixArrangement() {
    auto numbers = [this](const TessaroTouchMoveView& v) {
        return MatrixArrangements::numbering(matrixArrangement, int64_t(v.rows),
                                             int64_t(v.columns));
    };
    for (auto& s : selected()) {
        auto& v = *s.view;
        if (auto* matrix = dynamic_cast<TessaroMatrixView*>(&v)) {
            // The cells are numbered and wired in the new order, and the live output's
            // fixtures of the cells follow it at once, as a reopened project makes them.
            matrix->setArrangement(matrixArrangement);
            if (s.fixture)
                PatchViewModel::placeLibraryFixtures(v, *s.fixture, m_neighbours.libraryFixtureOf);
        } else if (v.shape == TessaroTouchMoveShape::Matrix ||
                   v.shape == TessaroTouchMoveShape::Bar) {
            v.arrangementType = int(matrixArrangement);
            auto tags = numbers(v);
            // Tags are matched to cells by position, so they are written only when the numbering
            // for rows times columns yields exactly one tag per cell. Otherwise the cells keep
            // their old tags.
            if (tags.size() == v.cells().size())
                for (size_t i = 0; i < tags.size(); ++i) v.cells()[i]->tag = tags[i];
        }
        if (s.fixture) {
            s.fixture->setArrangement(MatrixArrangements::storedCode(matrixArrangement));
            m_manager.saveContext();
        }
        if (m_neighbours.lightUp) m_neighbours.lightUp(s.view);
    }
    if (auto* l = listener())
        l->updateMatrixImage(MatrixArrangements::storedCode(matrixArrangement));
    redraw();
}

void FixturePropertyViewModel::changeArea() {
    auto& areas = m_manager.currentAreas;
    if (changePropertyIndex < 0 || size_t(changePropertyIndex) >= areas.size()) return;
    selectedFixturesArea = areas[size_t(changePropertyIndex)];
    moveSelectedFixturesToArea();
    if (auto* l = listener()) l->updateAreaLabel(selectedFixturesArea->name().value_or(""));
}

// Moves the selection into selectedFixturesArea. For each fixture that really changes area, the
// old area is noted for the effects engine before it is overwritten, and layers, cells and group
// places that do not belong to the target are dropped. Fixtures already in the target are only
// recoloured and reselected. Without a target no fixture is touched, but the flag is still cleared
// and the screen refreshed.
void FixturePropertyViewModel::moveSelectedFixturesToArea() {
    TessaroArea* first = m_manager.currentAreas.empty() ? nullptr : m_manager.currentAreas.front();
    TessaroArea* target = selectedFixturesArea;
    std::vector<EffectMove> effectMoves;
    {
        // The fixtures each saved as they are moved go to the file in one commit, not a flush
        // to the disk each.
        ProjectManager::SaveBatch batch(m_manager);
        for (auto& s : selected()) {
            if (!s.fixture || !target) continue;
            TessaroArea* old = s.fixture->area();
            // Say the areas are A, B and a new C, with A first: a selected fixture in A moves to
            // C, while one in B or in no area is left as it is. With newArea unset all three would
            // move.
            if ((old != first || !old) && newArea) continue;  // a new area takes only the first's
            // Already there: its layers and cells are the area's own and stay.
            const bool stays = old == target;
            if (!stays) effectMoves.push_back({s.view, old});
            s.fixture->setArea(target);
            RgbaColor colour = areaColour(m_manager, target);
            // The effect views carry their own colour and selection state, so they are updated
            // along with the fixture's view.
            for (auto& v : s.view->effectViews()) {
                v->selectedColor = colour;
                reselect(*v);
                v->isEnabled = true;
            }
            s.view->selectedColor = colour;
            reselect(*s.view);
            s.view->isEnabled = true;
            s.view->notifySelectionChanged();
            if (!stays) {
                for (auto* layer : s.fixture->layer()) {
                    // Layers of the first area stay, since that area spans every fixture. Layers
                    // of other areas, and those with no area, are taken off the fixture.
                    if (layer->area() && layer->area() == first) continue;
                    s.fixture->removeLayerObject(layer);
                }
                m_manager.deleteFixtureCells(*s.fixture, false);
                leaveGroupsOfOtherAreas(*s.fixture, first, target);
            }
            m_manager.saveContext();
        }
        // Called once with all the moves, and not at all when every fixture was already in the
        // target.
        if (m_neighbours.moveEffectFixtures && !effectMoves.empty())
            m_neighbours.moveEffectFixtures(effectMoves, target);
    }
    // The flag holds for one move only. Left set, the next ordinary move would skip every fixture
    // outside the first area.
    newArea = false;
    redraw();
    if (m_neighbours.refreshAreaCells) m_neighbours.refreshAreaCells();
    if (m_neighbours.isTablet && m_neighbours.isTablet()) m_manager.ensureCurrentArea();
}

void FixturePropertyViewModel::leaveGroupsOfOtherAreas(TessaroFixture& fixture, TessaroArea* first,
                                                       TessaroArea* target) {
    for (auto* position : fixture.groupPositions()) {
        TessaroGroup* group = position->group();
        TessaroArea* area = group ? group->groupArea() : nullptr;
        // A position whose group or area is missing is kept, as it cannot be told to belong
        // elsewhere. Deleting a position takes the fixture out of the group without deleting the
        // group.
        if (!area || area == first || area == target) continue;
        m_manager.context().deleteObject(position);
    }
}

// Hands the fixtures of the area at deletedFixturesArea to the first area. The area itself is not
// removed here, and it must still be in currentAreas, since the index is looked up there.
void FixturePropertyViewModel::reassignFixturesOfDeletedArea() {
    auto& areas = m_manager.currentAreas;
    if (deletedFixturesArea < 0 || size_t(deletedFixturesArea) >= areas.size()) return;
    TessaroArea* deleted = areas[size_t(deletedFixturesArea)];
    TessaroArea* first = areas.front();
    if (deleted == first) return;  // the first area is never deleted
    // The colour the first area is drawn in, as a reopened project draws the fixtures handed on.
    const RgbaColor colour = areaColour(m_manager, first);
    auto all = m_neighbours.allFixtures ? m_neighbours.allFixtures() : std::vector<Selected>{};
    {
        ProjectManager::SaveBatch batch(m_manager);  // one commit for all the area's fixtures
        for (auto& s : all) {
            // The area is compared before it is changed, so fixtures of other areas keep their
            // area and colour.
            if (!s.fixture || s.fixture->area() != deleted) continue;
            s.fixture->setArea(first);
            m_manager.saveContext();
            if (s.view) s.view->selectedColor = colour;
        }
        // A fixture the canvas could not draw has no view: left in the area, it would leave
        // the project with it.
        for (auto* f : deleted->fixtures()) f->setArea(first);
        m_manager.saveContext();
    }
    redraw();
}

// Shape code 3 counts as matrix and 4 as strip. Codes 3, 3 show the matrix section; 3, 4 or 3, 1
// hide the section, because no single kind fits; 1, 5 show the one for single fixtures. A view
// without a stored fixture matches no code, so it rules out the first two sections.
void FixturePropertyViewModel::updateShapeSection() {
    auto s = selected();
    auto every = [&](int16_t code) {
        return std::all_of(s.begin(), s.end(),
                           [code](auto& x) { return x.fixture && x.fixture->shape() == code; });
    };
    auto any = [&](int16_t code) {
        return std::any_of(s.begin(), s.end(),
                           [code](auto& x) { return x.fixture && x.fixture->shape() == code; });
    };
    auto show = [this](AddFixtureType kind) {
        fixturesAreAllTheSame = kind;
        if (auto* l = listener()) l->showShapeArea(kind);
    };
    if (every(3)) return show(AddFixtureType::MATRIX);
    if (every(4)) return show(AddFixtureType::STRIP);
    if (any(3) || any(4)) {
        // Reset so that no kind from an earlier selection remains while the section is hidden.
        fixturesAreAllTheSame.reset();
        if (auto* l = listener()) l->hideShapeArea();
        return;
    }
    show(AddFixtureType::MONO);
}

}  // namespace Plendra
