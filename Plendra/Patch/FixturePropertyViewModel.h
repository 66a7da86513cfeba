#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Ground/ListenerSlot.h"
#include "Ground/MatrixArrangementType.h"
#include "Ground/Required.h"
#include "Ground/TessaroTouchMoveView.h"
#include "Patch/AddFixtureSelectionType.h"
#include "Store/ProjectManager.h"
#include "Tarnwick/Fixture.h"

namespace Plendra {

// The properties of the fixtures selected on the canvas (name, shape, size, area,
// rotation, matrix arrangement), applied to the stored fixture and its canvas view.
class FixturePropertyViewModel {
public:
    struct Selected {
        TessaroTouchMoveView::Ref view;
        TessaroFixture* fixture = nullptr;  // none when the view has no stored fixture
    };
    struct EffectMove {
        TessaroTouchMoveView::Ref view;
        TessaroArea* from = nullptr;
    };
    // What the canvas and the effects engine supply, every member given (nullptr: nothing
    // happens, no fixtures).
    struct Neighbours {
        Required<std::function<std::vector<Selected>()>> selectedFixtures;
        Required<std::function<std::vector<Selected>()>> allFixtures;
        Required<std::function<void()>> redraw;
        // The moved views' effect cells leave the play/write lists of their `from` for that of
        // `to`, all in one call: cell by cell, each went over a whole area's list.
        Required<std::function<void(const std::vector<EffectMove>&, TessaroArea* to)>>
            moveEffectFixtures;
        Required<std::function<void(const TessaroTouchMoveView::Ref&)>> lightUp;
        // The library fixture a view (a matrix cell) drives: the live output's.
        Required<std::function<Tarnwick::Fixture::Ref(const TessaroTouchMoveView&)>>
            libraryFixtureOf;
        Required<std::function<void()>> refreshAreaCells;
        Required<std::function<bool()>> isTablet;
    };

    // Becomes the manager's mover of the selection into a new area.
    FixturePropertyViewModel(ProjectManager& manager, Neighbours neighbours);
    ~FixturePropertyViewModel();
    FixturePropertyViewModel(const FixturePropertyViewModel&) = delete;
    FixturePropertyViewModel& operator=(const FixturePropertyViewModel&) = delete;

    // The property screen shown: the popover or the edit screen, the one attached last
    // answers (each shows what it has of these).
    class Listener {
    public:
        virtual void updateAreaLabel(const std::string& name) = 0;
        virtual void updateSizeLabel(int64_t index) = 0;
        virtual void updateRotationLabel(int64_t degrees) = 0;
        // The shared matrix arrangement's code, -1 when the matrices differ.
        virtual void updateMatrixImage(int64_t code) = 0;
        virtual void showShapeArea(AddFixtureType kind) = 0;
        virtual void hideShapeArea() = 0;
        virtual void reloadEditTableView() = 0;

    protected:
        ~Listener() = default;
    };
    [[nodiscard]] ListenerSlot<Listener>::Registration attach(Listener& screen) {
        return {m_listeners, screen};
    }
    Listener* listener() const { return m_listeners.get(); }

    std::vector<std::string> selectionData;
    // The canvas's confirmation before fixtures that effects use change area (true: a new
    // area).
    class AreaChangeWarning {
    public:
        virtual void showEffectsWillChangeMessage(bool newArea) = 0;

    protected:
        ~AreaChangeWarning() = default;
    };
    [[nodiscard]] ListenerSlot<AreaChangeWarning>::Registration attach(AreaChangeWarning& warning) {
        return {m_areaChangeWarnings, warning};
    }

    std::optional<AddFixtureType> fixturesAreAllTheSame;
    MatrixArrangementType matrixArrangement = MatrixArrangementType::RIGHT_DOWN;
    int64_t changePropertyIndex = 0;
    TessaroTouchMoveShape selectedViewsShape = TessaroTouchMoveShape::Circle;
    TessaroArea* selectedFixturesArea = nullptr;
    int64_t selectedFixturesRotation = 0;
    int64_t deletedFixturesArea = 0;
    TessaroTouchMoveSize selectedFixturesSize = TessaroTouchMoveSize::M;
    bool newArea = false;
    std::string selectedFixtureName;

    AddFixtureSelectionType changingProperty() const { return m_changingProperty; }
    void setChangingProperty(AddFixtureSelectionType property);

    void applyChangedProperty();
    void changeName(const std::string& name);
    void changeShape(TessaroTouchMoveShape shape);
    void changeSize();
    void changeRotation(int64_t degrees);
    void changeMatrixArrangement();
    void changeArea();
    void moveSelectedFixturesToArea();
    void reassignFixturesOfDeletedArea();
    void updateShapeSection();

private:
    std::vector<Selected> selected() const;
    std::vector<TessaroFixture*> selectedStoredFixtures() const;
    // The selected fixtures not already in the area at that index of the current areas.
    std::vector<TessaroFixture*> fixturesLeaving(int64_t areaIndex) const;
    // Groups are of one area: those of the first (every fixture's) and of the target keep it.
    void leaveGroupsOfOtherAreas(TessaroFixture& fixture, TessaroArea* first, TessaroArea* target);
    void redraw() const;

    // The store's side: a new area is flagged and the selection moves into it.
    struct AreaMover : AreaFixtureMover {
        explicit AreaMover(FixturePropertyViewModel& model) : model(model) {}
        void newArea() override { model.newArea = true; }
        void moveSelectedFixturesToArea(TessaroArea* area) override;
        FixturePropertyViewModel& model;
    };

    ProjectManager& m_manager;
    const Neighbours m_neighbours;
    AreaMover m_areaMover{*this};
    AddFixtureSelectionType m_changingProperty = AddFixtureSelectionType::FIXTURE_TYPE;
    ListenerSlot<AreaChangeWarning> m_areaChangeWarnings;
    ListenerSlot<AreaFixtureMover>::Registration m_areaMoverLink;
    ListenerSlot<Listener> m_listeners;
};

}  // namespace Plendra
