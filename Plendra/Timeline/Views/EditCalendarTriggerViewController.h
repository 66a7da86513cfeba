#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "Controls/Views/EditParameterEffectPopoverDelegate.h"
#include "Ground/TimeProperty.h"
#include "Ground/TriggerTimeType.h"
#include "Selection/EditCalendarTriggerViewModel.h"
#include "Store/TessaroCalendarTrigger.h"
#include "Timeline/Views/EditCalendarDateRangeCell.h"
#include "Timeline/Views/EditCalendarRepeatingTimeCell.h"
#include "Timeline/Views/EditCalendarTimeCell.h"

namespace Plendra {

class EditCalendarDateCell;
class EditParameterEffectPopoverViewController;

// Which value the slider popover edits.
enum class SliderTimeType { INTERVAL_REAPEATING_TIME, STOP_REPEATING_TIME, TIME_TRIGGER };

// Edits the trigger the shared editor model holds, live: four rows (time, day
// rule, month span, repetition); hours, minutes and the interval on a slider,
// the interval also typed. The time last used with each time rule comes back
// when the rule is chosen again.
class EditCalendarTriggerViewController : public QWidget,
                                          public EditCalendarTimeCellDelegate,
                                          public EditCalendarRepeatingTimeCellDelegate,
                                          public EditCalendarDataRangeCellDelegate,
                                          public EditParameterEffectPopoverDelegate,
                                          private EditCalendarTriggerViewModel::Editor {
    Q_OBJECT
public:
    enum Row { TimeRow, DateRow, DateRangeRow, RepeatingRow };

    // `openDaySelection`: the day row was clicked, the day-rule screen shows over this one.
    EditCalendarTriggerViewController(EditCalendarTriggerViewModel& model, int currentHour,
                                      std::function<void()> openDaySelection,
                                      QWidget* parent = nullptr);
    ~EditCalendarTriggerViewController() override;

    EditCalendarTimeCell* timeCell;
    EditCalendarDateCell* dateCell;
    EditCalendarDateRangeCell* dateRangeCell;
    EditCalendarRepeatingTimeCell* repeatingCell;
    QPointer<EditParameterEffectPopoverViewController> editParameterPopoverController;
    std::optional<SliderTimeType> sliderPopoverType;
    std::optional<TimeProperty> timePropertyType;
    bool timeTriggerIsNegatif = false;
    int64_t time = 0, sunrise = 0, sunset = 0;

    int rowHeight(int row) const;
    void reloadData();
    void reloadRow(int row);
    void willAppear();
    void dismissKeyboard();
    void dataRangeSwitchAction(bool on);
    void repeatingTimeSwitchAction(bool on);
    void popoverValueChanged(int value) override;
    int64_t remembered(TriggerTimeType type) const;

    void timeTypeDidChange(int index) override;
    void timeFieldTapped(int field, double x, double y) override;
    void timeSignDidChange(bool negative) override;
    void intervalTapped(double x, double y) override;
    void stopTimeFieldTapped(int field, double x, double y) override;
    void dateRangeDidChange(int startMonth, std::optional<int> startDay, int endMonth,
                            std::optional<int> endDay) override;

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    // A tap beside the rows ends the typing, which commits the interval.
    void mousePressEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reloadTableView() override { reloadData(); }
    void endEditing() override { dismissKeyboard(); }
    void updateTimeCache(int64_t value, TriggerTimeType type) override { remember(value, type); }

    const TessaroCalendarTrigger& shown() const;
    TriggerTimeType shownTimeType() const;
    void remember(int64_t value, TriggerTimeType type);
    // The slider popover for `field` of `type`, pointing at (x, y) of `cell`, in `button`.
    void showSlider(SliderTimeType type, TimeProperty field, QWidget* cell, QWidget* button,
                    double x, double y);
    // Puts the popover's anchor back at its place in the tapped field, whatever its width.
    void placeSliderAnchor();
    void intervalEditingEnded();

    EditCalendarTriggerViewModel& m_model;
    std::function<void()> m_openDaySelection;
    // Never shown: the popover follows it, and it the tapped field, as a resize widens the
    // field inside its cell.
    QWidget* m_sliderAnchor;
    QPointF m_sliderAnchorAt;        // in parts of the field's width and height
    TessaroCalendarTrigger m_empty;  // shown when no trigger is loaded; never stored
    ListenerSlot<EditCalendarTriggerViewModel::Editor>::Registration m_modelLink;
};

}  // namespace Plendra
