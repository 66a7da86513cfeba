#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <optional>

namespace Plendra {

class NotificationHelper;
class SelectColorDelegate;
class TessaroButton;

// Colour options for a selection of fixtures of different types: the advanced colour
// editing of the effect colour editor, and, when the presenter shows it, deleting the
// colour being edited. The presenter sets the fields before the popover shows.
class MultipleChannelTypePopUpViewController : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* advancedColorSegueNotification = "AdvancedColorSegueNotification";
    // The advanced colour request is posted on `notifications`; delete goes to
    // `selectColorDelegate` (nullptr: it only closes).
    MultipleChannelTypePopUpViewController(NotificationHelper& notifications,
                                           SelectColorDelegate* selectColorDelegate,
                                           QWidget* parent = nullptr);

    TessaroButton* deleteColorButton;
    QPushButton* advancedColorButton;
    QPointer<QWidget> anchorView;
    std::optional<QPoint> sourcePoint;
    SelectColorDelegate* const selectColorDelegate;
    bool isDeleteButtonHidden = false;

    void deleteColorAction();
    void advancedColorSegue();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void close();

    NotificationHelper& m_notifications;
};

}  // namespace Plendra
