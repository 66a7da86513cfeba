#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "../OwnProcess.h"
#include "CanvasApp.h"
#include "HardwareLink/Views/InfoDeviceCell.h"
#include "Presentation/Views/ElidedButton.h"
#include "Presentation/Views/ElidedLabel.h"
#include "Scenes/Views/LayerSelectorCell.h"
#include "Scenes/Views/WizardCells.h"
#include "Shell/Views/MenuNavigationCell.h"
#include "ViewsApp.h"
#include "support/PanelLayout.h"
#include "support/ShownToolTip.h"

using namespace Plendra;

namespace {

struct LongNamesAt : ::testing::TestWithParam<ShellTest::WindowSize> {};

// What the designer is shown of one text: as drawn and as the tooltip tells it.
struct Shown {
    QString name, text, drawn, tip;
    bool fits = true;
    // A pointer resting on it reaches it, and so its tooltip.
    bool hovered = true;
};

// The labels and buttons in sight under `window` whose text holds `stem`.
std::vector<Shown> namesShown(QWidget* window, const QString& stem) {
    std::vector<Shown> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window) || w->visibleRegion().isEmpty())
            continue;
        Shown s{PanelLayout::nameOf(w), {}, {}, {}};
        int room = 0;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            s.text = label->text();
            auto* cut = dynamic_cast<ElidedLabel*>(label);
            s.drawn = cut ? cut->shownText() : s.text;
            room = label->contentsRect().width() - 2 * label->margin() - label->indent();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            s.text = b->text();
            auto* cut = dynamic_cast<ElidedButton*>(b);
            s.drawn = cut ? cut->shownText() : s.text;
            room = b->width() - 6 - (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
        }
        if (!s.text.contains(stem)) continue;
        s.fits = QFontMetrics(w->font()).horizontalAdvance(s.drawn) <= room;
        s.tip = shownToolTip(w);
        // A column scrolled half out of its list shows no middle to rest on.
        if (w->visibleRegion().contains(w->rect().center()))
            s.hovered = window->childAt(w->mapTo(window, w->rect().center())) == w;
        found.push_back(s);
    }
    return found;
}

// The buttons in sight inside the window that a click at their centre would not reach.
std::vector<std::string> coveredButtons(QWidget* window) {
    std::vector<std::string> covered;
    for (auto* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(window) || b->visibleRegion().isEmpty()) continue;
        const QPoint centre = b->mapTo(window, b->rect().center());
        if (!window->rect().contains(centre)) continue;
        QWidget* hit = window->childAt(centre);
        if (hit != b && !b->isAncestorOf(hit))
            covered.push_back(PanelLayout::nameOf(b).toStdString() + " under " +
                              (hit ? PanelLayout::nameOf(hit).toStdString() : "nothing"));
    }
    return covered;
}

// Areas and scenes named alike up to their last character, longer than any row is wide: each
// screen that lists them shows each one cut with an ellipsis, the whole name in its tooltip,
// and the buttons beside them still take their clicks.
OWN_PROCESS_TEST_P(LongNamesAt, AreasAndScenesAlikeToTheirEndAreToldApart) {
    const ShellTest::WindowSize& size = param;
    ShellTest::CanvasApp s(ShellViewsTest::application(), size.phone, size.size, false);
    const QString stem = QStringLiteral("Hall renovation north wing second floor bay ").repeated(2);
    s.store().createProject((stem + QStringLiteral("0")).toStdString());
    s.store().projectPosition = 0;
    const auto open = [&s] {
        s.canvas = dynamic_cast<FixtureArrangerViewController*>(
            s.presenter().perform(QStringLiteral("FixtureArrangerSegue"), nullptr));
        s.settle();
    };
    open();
    ASSERT_TRUE(s.canvas);
    for (const char* last : {"1", "2"}) {
        s.store().addArea((stem + QLatin1String(last)).toStdString(), 1);
        s.store().addScene((stem + QLatin1String(last)).toStdString());
    }
    for (TessaroArea* area : s.store().currentAreas)
        if (!area->name() || !QString::fromStdString(*area->name()).startsWith(stem))
            area->setName((stem + QStringLiteral("0")).toStdString());
    s.store().saveContext();
    // Opened again, the canvas lists what the store holds.
    while (s.presenter().unwind()) {
    }
    open();
    ASSERT_TRUE(s.canvas);
    struct Screen {
        const char* name;
        int menuRow;
        QStringList controls;
    };
    const Screen screens[] = {{"fixtures", 1, {"menuButton", "patchButton"}},
                              {"design", 2, {"menuButton", "playButton", "addEffectButton"}},
                              {"play-and-write", 3, {"menuButton", "writeAllButton"}}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        s.menu(screen.menuRow);
        QWidget* window = s.app->window();
        const auto names = namesShown(window, stem);
        for (const Shown& n : names) {
            SCOPED_TRACE(n.name.toStdString());
            EXPECT_TRUE(n.fits) << "drawn past its room: " << n.drawn.toStdString();
            EXPECT_TRUE(n.hovered) << "lies under another widget";
            if (n.drawn == n.text) continue;
            EXPECT_TRUE(n.drawn.endsWith(QChar(0x2026))) << n.drawn.toStdString();
            EXPECT_EQ(n.tip, n.text);
        }
        for (const auto& m : PanelLayout::unreachable(window, screen.controls))
            ADD_FAILURE() << m << " is not inside the window";
        for (const auto& c : coveredButtons(window)) ADD_FAILURE() << c;
        // Only the tablet's design screen names no area or scene while its lists are shut.
        EXPECT_TRUE(!names.empty() || (!size.phone && screen.menuRow == 2));
    }
}

// The rows that name a layer or a device, at the narrowest width their lists give them: the
// name ends with an ellipsis, its tooltip tells it whole, and the row's button stays where
// its click lands.
TEST(LongNames, LayerAndDeviceRowsCutTheNameNotTheirButtons) {
    ShellViewsTest::application();
    const QString name = QStringLiteral("Parvo 11 A interface, stage left rack, universe 32767 ");
    struct Row {
        const char* what;
        std::function<QWidget*(QWidget* list)> make;
        std::function<QLabel*(QWidget* row)> label;
        std::function<QWidget*(QWidget* row)> button;
        int width;
    };
    const Row rows[] = {
        {"side-menu device row",
         [&](QWidget* list) {
             auto* row = new MenuNavigationCell(nullptr, list);
             row->titleLabel->setText(name);
             return row;
         },
         [](QWidget* row) { return static_cast<MenuNavigationCell*>(row)->titleLabel; },
         [](QWidget* row) { return static_cast<MenuNavigationCell*>(row)->infoButton; }, 280},
        {"device information row",
         [&](QWidget* list) {
             auto* row = new InfoDeviceCell(list);
             row->infoType->setText(QStringLiteral("Name"));
             row->infoValue->setText(name);
             return row;
         },
         [](QWidget* row) { return static_cast<InfoDeviceCell*>(row)->infoValue; },
         [](QWidget*) { return nullptr; }, 336},
        {"layer list row",
         [&](QWidget* list) {
             auto* row = new LayerSelectorCell(true, list);
             row->layerSelectorName()->setText(name);
             return row;
         },
         [](QWidget* row) { return static_cast<LayerSelectorCell*>(row)->layerSelectorName(); },
         [](QWidget* row) { return static_cast<LayerSelectorCell*>(row)->editLayerButton(); }, 260},
        {"wizard layer tile",
         [&](QWidget* list) {
             auto* row = new WizardLayerCell(list);
             WizardLayerCellVM layer;
             layer.name = name.toStdString();
             row->fill(layer, false);
             return row;
         },
         [](QWidget* row) { return static_cast<WizardLayerCell*>(row)->nameEffectLabel(); },
         [](QWidget*) { return nullptr; }, 180},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        QWidget list;
        list.resize(r.width, 80);
        QWidget* row = r.make(&list);
        row->setGeometry(0, 0, r.width, std::max(48, row->sizeHint().height()));
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        QLabel* label = r.label(row);
        ASSERT_TRUE(label);
        auto* cut = dynamic_cast<ElidedLabel*>(label);
        ASSERT_TRUE(cut) << "the name is drawn cut with no ellipsis";
        EXPECT_EQ(label->text(), name);
        EXPECT_TRUE(cut->shownText().endsWith(QChar(0x2026))) << cut->shownText().toStdString();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(cut->shownText()),
                  label->contentsRect().width());
        EXPECT_EQ(shownToolTip(label), name);
        if (QWidget* button = r.button(row); button && button->isVisibleTo(&list)) {
            const QPoint centre = button->mapTo(&list, button->rect().center());
            EXPECT_TRUE(list.rect().contains(centre));
            QWidget* hit = list.childAt(centre);
            EXPECT_TRUE(hit == button || button->isAncestorOf(hit));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LongNamesAt, ::testing::ValuesIn(ShellTest::kWindowSizes),
                         ShellTest::windowSizeName);

}  // namespace
