#pragma once

#include <QListView>
#include <QStringListModel>
#include <QWidget>
#include <string>
#include <vector>

#include "Patch/FixturePropertyValueList.h"

namespace Plendra {

class FixturePropertyViewModel;

// What the two lists of one fixture property value share: the picked row goes to the
// model, then the list goes away.
class FixturePropertyValuesList : public QWidget {
    Q_OBJECT
public:
    QListView* tableView;
    QStringListModel* rows;
    // The popover's labels; the opener sets them, then the height follows.
    void setFixturePropertiesData(const std::vector<std::string>& labels);
    // 50 points a row, never taller than `viewHeight`.
    int preferredHeight(int viewHeight) const;
    void pick(int row);

protected:
    enum class Kind { Popover, Pushed };
    FixturePropertyValuesList(FixturePropertyViewModel& model, Kind kind, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FixturePropertyValueList m_list;
    Kind m_kind;
};

}  // namespace Plendra
