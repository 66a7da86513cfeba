#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <optional>

namespace Plendra {

class SelectColorDelegate;
class TessaroButton;

// Colour options for a selection of fixtures of different types: the advanced colour
// editing of the effect colour editor, and, when the presenter shows it, deleting the
// colour being edited. The presenter sets the fields before the popover shows.
class MultipleChannelTypePopUp : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* advancedColorSegueNotification = "AdvancedColorSegueNotification";
    explicit MultipleChannelTypePopUp(QWidget* parent = nullptr);

    TessaroButton* deleteColorButton;
    QPushButton* advancedColorButton;
    QPointer<QWidget> anchorView;
    std::optional<QPoint> sourcePoint;
    SelectColorDelegate* selectColorDelegate = nullptr;
    bool isDeleteButtonHidden = false;
    // Posts a notification by name; the effect colour editor observes the advanced one.
    std::function<void(const char* name)> postNotification;
    // Closes the popover; shown alone the popup closes itself.
    std::function<void()> dismissed;

    void deleteColorAction();
    void advancedColorSegue();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void close();
};

}  // namespace Plendra
