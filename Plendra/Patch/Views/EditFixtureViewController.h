#pragma once

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Controls/Views/TessaroSliderDelegate.h"
#include "Ground/Required.h"
#include "Ground/ShellSettings.h"
#include "Patch/FixturePropertyViewModel.h"
#include "Presentation/Views/DelegatePointer.h"
#include "Selection/FixtureDelegate.h"

namespace Plendra {

class NameCell;
class NavigationStack;
class SegmentCell;
class TessaroButton;

// The properties of the fixtures selected on the canvas as five rows: area, name, the
// row of the selection's kind (shape, rotation or matrix arrangement), size, and the
// last row with delete. Every change goes through the shared fixture property model;
// value lists are pushed inside the screen's own navigation stack.
class EditFixtureViewController : public QWidget,
                                  private FixturePropertyViewModel::Listener,
                                  private TessaroSliderDelegate {
    Q_OBJECT
public:
    // What the canvas answers and does, every member given (nullptr: "Various", no
    // rotation or shared shape, nothing done).
    struct Canvas {
        // The area the selection shares, or "Various".
        Required<std::function<std::string()>> areaName;
        // The common rotation text of the selection.
        Required<std::function<std::string()>> commonRotation;
        // The shape segment the selection shares, none when the shapes differ.
        Required<std::function<std::optional<int>()>> sharedShapeSegment;
        Required<std::function<void()>> ensureCurrentArea;
    };
    static constexpr int rowHeight = 65;

    EditFixtureViewController(FixturePropertyViewModel& model, Canvas canvas, Idiom idiom,
                              QWidget* parent = nullptr);
    ~EditFixtureViewController() override;

    // The canvas: the shape control and delete act on its selection (nothing without one).
    DelegatePointer<FixtureDelegate> fixtureDelegate;
    std::string selectedFixtureAddress = "000";
    QString matrixArrangementImage;
    std::array<QWidget*, 5> sections{};
    QLabel *areaCategoryLabel, *areaSelectionLabel;
    NameCell* nameCell;
    SegmentCell* segmentCell;
    QLabel *sizeCategoryLabel, *sizeSelectionLabel;
    TessaroButton* completeButton;
    QMessageBox* lastAlert() const { return m_alert; }

    void reloadRows();
    void tapSection(int section);
    void showDeleteFixturesPopUp();
    void dismissFixtureEdit();
    void sliderMoved(double value);
    // Its own navigation stack, in which the value lists are pushed.
    static NavigationStack* inNavigationStack(EditFixtureViewController* screen);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void commitName();
    // The rotation slider.
    void sliderViewDidChangeValue(TessaroSliderView* view) override;
    void push(QWidget* screen);
    void close();
    void reloadEditTableView() override { reloadRows(); }
    // The picture "matrix" + code, then the rows again.
    void updateMatrixImage(int64_t code) override;
    // The rest shows on the tablet's popover only.
    void updateAreaLabel(const std::string&) override {}
    void updateSizeLabel(int64_t) override {}
    void updateRotationLabel(int64_t) override {}
    void showShapeArea(AddFixtureType) override {}
    void hideShapeArea() override {}

    FixturePropertyViewModel& m_model;
    Canvas m_canvas;
    Idiom m_idiom;
    QPointer<QMessageBox> m_alert;
    ListenerSlot<FixturePropertyViewModel::Listener>::Registration m_modelLink;
};

}  // namespace Plendra
