#pragma once

#include <QScrollArea>
#include <vector>

#include "Canvas/Views/PlayWriteViewControllerBase.h"

namespace Plendra {

class PlayWriteAreaCell;

// The tablet play and write screen: every area side by side, 320 points a
// column, the calendar above them on demand, write all and write selection.
class PlayWriteViewController : public PlayWriteViewControllerBase {
    Q_OBJECT
public:
    explicit PlayWriteViewController(PlayWriteScreenContext context, Presenter* presenter = nullptr,
                                     QWidget* parent = nullptr);

    QScrollArea* collectionView;
    PlayWriteAreaCell* areaCell(int64_t area) const;
    int areaCellCount() const { return int(m_cells.size()); }

    void showEditScenePopover(int64_t scene, double x, double y, int64_t area);

protected:
    void showEditScene(int64_t scene, double x, double y, int64_t area) override {
        showEditScenePopover(scene, x, y, area);
    }
    void reloadAll() override;
    void reloadAreaAt(int64_t area) override;
    QPoint progressAnchor() const override;
    QPoint settingsAnchor() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_columns;
    std::vector<PlayWriteAreaCell*> m_cells;
};

}  // namespace Plendra
