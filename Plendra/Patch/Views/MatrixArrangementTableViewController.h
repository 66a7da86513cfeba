#pragma once

#include <QListView>
#include <QWidget>

#include "Ground/MatrixArrangementType.h"
#include "Ground/ShellSettings.h"

namespace Plendra {

class FixturePropertyViewModel;
class MatrixArrangementRowsModel;

// Picking a row applies the arrangement to the selected matrices, then the list goes:
// dismissed with its popover on the tablet, popped from its navigation on the phone.
class MatrixArrangementTableViewController : public QWidget {
    Q_OBJECT
public:
    static constexpr int preferredWidth = 400, preferredHeight = 330;
    MatrixArrangementTableViewController(FixturePropertyViewModel& model, Idiom idiom,
                                         QWidget* parent = nullptr);

    QListView* tableView;
    MatrixArrangementRowsModel* rows;
    void pick(int row);

private:
    FixturePropertyViewModel& m_model;
    Idiom m_idiom;
};

}  // namespace Plendra
