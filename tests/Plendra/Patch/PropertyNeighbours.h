/*
 * Connects the property view model to a test from both sides: one helper feeds it a selection and
 * leaves its other callbacks null, and a listener records what it reports back. The recorded
 * values hold the latest call, except the reload count, which adds up.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Patch/FixturePropertyViewModel.h"

namespace PatchTest {

// A canvas that only answers its selection: no redraw, effects, light-up or idiom.
inline Plendra::FixturePropertyViewModel::Neighbours selectionOnly(
    std::function<std::vector<Plendra::FixturePropertyViewModel::Selected>()> selected) {
    // The selection is a function, not a list, so a test can change what it answers after the
    // model was built.
    return {
        .selectedFixtures = std::move(selected),
        .allFixtures = nullptr,
        .redraw = nullptr,
        .moveEffectFixtures = nullptr,
        .lightUp = nullptr,
        .libraryFixtureOf = nullptr,
        .refreshAreaCells = nullptr,
        .isTablet = nullptr,
    };
}

// A property screen attached while it exists, keeping what the model last told it.
struct ShownProperties : Plendra::FixturePropertyViewModel::Listener {
    explicit ShownProperties(Plendra::FixturePropertyViewModel& model)
        : link(model.attach(*this)) {}
    void updateAreaLabel(const std::string& name) override { areaLabel = name; }
    void updateSizeLabel(int64_t index) override { sizeLabel = index; }
    void updateRotationLabel(int64_t degrees) override { rotationLabel = degrees; }
    void updateMatrixImage(int64_t code) override { matrixImage = code; }
    void showShapeArea(Plendra::AddFixtureType kind) override { shapeArea = kind; }
    void hideShapeArea() override { shapeAreaHidden = true; }
    void reloadEditTableView() override { ++reloads; }

    std::string areaLabel;
    // The -1 tells a label never reported from a reported 0. The matrix image starts at 0, so a
    // reported 0 does not show there.
    int64_t sizeLabel = -1, rotationLabel = -1, matrixImage = 0;
    std::optional<Plendra::AddFixtureType> shapeArea;
    bool shapeAreaHidden = false;
    int reloads = 0;
    // Declared last, so the other fields have their starting values before the listener is
    // attached, and the registration is destroyed before them.
    Plendra::ListenerSlot<Plendra::FixturePropertyViewModel::Listener>::Registration link;
};

}  // namespace PatchTest
