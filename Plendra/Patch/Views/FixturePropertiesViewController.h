#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Controls/Views/EditParameterEffectPopoverDelegate.h"
#include "Ground/Required.h"
#include "Patch/FixturePropertyViewModel.h"
#include "Presentation/Views/DelegatePointer.h"
#include "Selection/FixtureDelegate.h"
#include "Selection/KeyboardDelegate.h"

namespace Plendra {

// The properties of the fixtures selected on the canvas: area, size, number, name,
// the shape row of the selection's kind, and delete. Every change goes to the shared
// fixture property model.
class FixturePropertiesViewController : public QWidget,
                                        public EditParameterEffectPopoverDelegate,
                                        private FixturePropertyViewModel::Listener {
    Q_OBJECT
public:
    // What the canvas answers and does, every member given (nullptr: a grey area, no
    // common rotation, nothing done).
    struct Canvas {
        Required<std::function<QColor()>> areaColor;
        // The common rotation text of the selection ("" or not a number when they differ).
        Required<std::function<std::string()>> commonRotation;
        // The matrix button opens the arrangement list over `anchor`.
        Required<std::function<void(QWidget* anchor)>> openMatrixArrangements;
    };
    FixturePropertiesViewController(FixturePropertyViewModel& model, Canvas canvas,
                                    QWidget* parent = nullptr);
    ~FixturePropertiesViewController() override;

    // The canvas: the shape buttons and delete act on its selection (nothing without one), and
    // it makes room for the on-screen keyboard while the name is edited.
    DelegatePointer<FixtureDelegate> fixtureDelegate;
    DelegatePointer<KeyboardDelegate> keyboardDelegate;

    QLabel* areaLabel;
    QLabel* areaColorIndicator;
    QLabel* sizeTypeLabel;
    QLabel* numberOfFixturesLabel;
    QLineEdit* nameTextField;
    QPushButton* roundButton;
    QPushButton* squareButton;
    QLabel* shapeLabel;
    QPushButton* matrixArrangement;
    QPushButton* matrixPopUpButton;
    QPushButton* rotationPopUpButton;
    QLabel* rotationValueLabel;
    QLabel* variousArrangementLabel;
    QPushButton* deleteButton;
    // Covers the popover while the canvas shows its warp box.
    QWidget* warpMaskView;
    // What the canvas's selection shows; the canvas refills an open popover each time
    // its selection changes.
    struct Selection {
        int64_t sizeIndex = 0;
        std::string areaName;
        // Round 0, square 1; none when the selected shapes differ.
        std::optional<int> shapeSegment;
        std::string name;
        std::string rotation;
        // How many fixtures are selected: the number row.
        size_t number = 0;
    };
    void fillFromSelection(const Selection& selection);
    // The area, size and number rows open their value list, the rotation button the slider;
    // each as a popover over this one.
    void openPropertyList(AddFixtureSelectionType property);
    void openRotationSlider();
    QPointer<QWidget> valueList() const { return m_valueList; }
    // The image name the arrangement button shows, "" when the matrices differ.
    QString matrixImageName;
    QMessageBox* lastAlert() const { return m_lastAlert; }

    // The rotation slider runs 0-100 over 0-360 degrees. Its position for a rotation text (0
    // when the text is no number), whole as the popover's slider takes it or exact as the edit
    // screen's does; the degrees of a position are cut toward zero.
    static double sliderPositionOfRotation(const std::string& degreesText);
    static int64_t sliderValueOfRotation(const std::string& degreesText);
    static int64_t degreesOfSliderValue(double value);
    // Where the rotation slider opens for the current selection.
    int64_t rotationSliderStart() const;
    void rotationSliderMoved(double value);
    // The rotation slider's values.
    void popoverValueChanged(int value) override { rotationSliderMoved(value); }
    void showDeleteFixturesPopUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void nameEdited();
    // The name field has the focus: with the input method's keyboard on the screen the
    // canvas slides out of its way.
    void nameEditingBegins();
    // The keyboard delegate's slide, as a 0.2 s transition of its view.
    void slideCanvas(void (KeyboardDelegate::*slide)());
    bool m_slidDown = false;
    void updateAreaLabel(const std::string& name) override;
    void updateSizeLabel(int64_t index) override;
    void updateRotationLabel(int64_t degrees) override;
    void updateMatrixImage(int64_t code) override;
    void showShapeArea(AddFixtureType kind) override;
    void hideShapeArea() override;
    void reloadEditTableView() override {}
    void showOver(QWidget* anchor, QWidget* content);
    QPointer<QWidget> m_valueList;
    FixturePropertyViewModel& m_model;
    Canvas m_canvas;
    QPointer<QMessageBox> m_lastAlert;
    ListenerSlot<FixturePropertyViewModel::Listener>::Registration m_modelLink;
};

}  // namespace Plendra
