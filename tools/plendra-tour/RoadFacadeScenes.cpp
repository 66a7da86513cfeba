// The façade job's areas, group, scenes and edited effects: each change made through the
// controls on screen, each checked in the store against what the screen showed.
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <cstdio>

#include "Controls/Views/TessaroSegmentedControl.h"
#include "Controls/Views/TessaroSlider.h"
#include "Effects/EffectEngine.h"
#include "RoadFacade.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"

namespace PlendraRoad {
namespace {

using Plendra::TessaroFixture;

// A fixture in no area, or in one without a name, gives "". As the area filters compare with
// "Front" and "Roof", such a fixture is left out of both selections.
std::string areaOf(const TessaroFixture& f) {
    return f.area() ? f.area()->name().value_or("") : std::string();
}

// More than one cell makes a matrix: the job's 8 x 4 gives 32, a single light 1 x 1. The test goes
// by the cells, not by the fixture's type, so groupMade can keep matrices apart from single RGBW
// lights.
bool isMatrix(const TessaroFixture& f) { return f.rows() * f.columns() > 1; }

// The favourites are copies kept in the favourites' link table, in no area or scene.
const std::string kFavourite = "id IN (SELECT member FROM TessaroFavoriteLayers_layers)";
// The steps that look for the newest layer with max(id) need this filter: a favourite's copy is a
// row of the same layer table and could otherwise be taken for the layer just made.
const std::string kNotFavourite = "id NOT IN (SELECT member FROM TessaroFavoriteLayers_layers)";

// The first visible slider under `root`: dragged to `share` of its track. "" when it moved.
std::string slide(RoadUi& ui, QWidget* root, double share) {
    Plendra::TessaroSlider* slider = nullptr;
    for (auto* s : root->findChildren<Plendra::TessaroSlider*>())
        if (s->isVisible()) slider = s;
    const QSize size = root->size();
    // A slider narrower than 40 px counts as not laid out, and no drag is tried on it. The message
    // tells that case from a missing slider, and the popover's size helps to see why.
    if (!slider || slider->width() < 40)
        return "the popover is an empty " + std::to_string(size.width()) + " x " +
               std::to_string(size.height()) + " square (slider " +
               (slider ? std::to_string(slider->width()) + " px wide" : std::string("missing")) +
               ")";
    const auto thumb = slider->thumbRect();
    const auto track = slider->trackRect();
    // The drag starts on the thumb's centre and keeps its height, so it is a purely horizontal
    // pull of the thumb rather than a tap somewhere on the track.
    const QPoint from(int(thumb.center().x), int(thumb.center().y));
    // The thumb's centre can travel only the track's width less one thumb, half a thumb staying
    // free at each end. With a track at x 0, 200 wide, a thumb of 20 and a share of 0.6, usable is
    // 180 and the target x is 0 + 10 + 108 = 118.
    const double usable = track.width - thumb.width;
    const QPoint to(int(track.x + thumb.width / 2 + share * usable), from.y());
    const double before = slider->value();
    ui.drag(slider, from, to);
    // An unchanged value is a failure even when the slider already stood at the target, so a
    // caller has to pass a share away from the present value, as triggerHourStored does for the
    // hours.
    if (slider->value() == before)
        return "dragging the slider from " + std::to_string(from.x()) + " to " +
               std::to_string(to.x()) + " left it at " + std::to_string(before);
    return {};
}

// The digits of a shown value ("Fade 62%" gives 62), -1 when it shows none.
long shownNumber(const QString& text) {
    // Takes the first run of digits and stops at the character after it: "62 10" gives 62, and
    // "1.5" gives 1. A sign is skipped like any other character, so the result is never negative
    // except for the -1 that means no number.
    QString digits;
    for (QChar c : text)
        if (c.isDigit())
            digits += c;
        else if (!digits.isEmpty())
            break;
    // toLong fails on an empty string and on a number too large for a long; both end as -1.
    bool ok = false;
    const long n = digits.toLong(&ok);
    return ok ? n : -1;
}

}  // namespace

// Looks for the list in three ways, the cheapest first: already on screen, behind the phone's
// button, then after a round trip through the design screen. Each caller has to handle null. On
// success the fixtures screen is in front, which is why steps that need the design screen switch
// to it after choosing an area.
QWidget* FacadeRoad::areaList() {
    if (!onFixturesScreen()) return nullptr;
    const auto shown = [this] {
        QWidget* list = m_ui.find("AreaSelectorViewController");
        return list ? list : m_ui.find("AreaSelectorViewControllerPhone");
    };
    if (QWidget* list = shown()) return list;
    // The phone's list is a popover under its button.
    if (QWidget* open = control({"areaListButton"}); open && m_ui.click(open)) {
        // Once the button was clicked the answer is final: if the popover does not come up in
        // time, null is returned and the round trip below is not tried.
        QWidget* list = nullptr;
        m_ui.waitFor([&] { return (list = shown()) != nullptr; }, RoadUi::kShownMs);
        // The flag takes over what save returned, so the picture is tried again at the next
        // opening for as long as that was false.
        if (list && !m_areaPopoverSaved) m_areaPopoverSaved = m_ui.save("f13-area-popover");
        return list;
    }
    // Not shown on the first visit of the fixtures screen: the design screen and back again.
    if (!m_areaListMissed) {
        // Set once and never cleared here. It keeps the line below from being printed again, and
        // areasMade reads it to report the detour as a failure.
        m_areaListMissed = true;
        std::printf(
            "road: info the fixtures screen shows no area list; to the design screen and "
            "back\n");
    }
    // The results of both switches are not looked at, because the last lookup decides: whatever
    // went wrong on the way, null comes back if no list is shown.
    onDesignScreen();
    onFixturesScreen();
    return shown();
}

// On success with a name the effect's editor is open, and saving and closing it is left to the
// caller. With an empty name it stops at the open chooser, which roofScene uses to go on to the
// favourites.
std::string FacadeRoad::pickEffect(const QString& name) {
    QWidget* add = control({"addEffectButton"}, {"Add Effect"});
    if (!add) return "no Add Effect";
    m_ui.click(add);
    QWidget* chooser = nullptr;
    // The wait's own result is not needed, since the lambda leaves its find in chooser and null
    // afterwards means the time ran out. The tablet's chooser is asked for first, then the
    // phone's.
    m_ui.waitFor(
        [&] {
            chooser = m_ui.find("EffectSelection");
            if (!chooser) chooser = m_ui.find("EffectSelectionPhone");
            return chooser != nullptr;
        },
        RoadUi::kShownMs);
    if (!chooser) return "Add Effect shows no effect chooser";
    if (name.isEmpty()) return {};
    // The tablet's buttons, the phone's cells named under their pictures.
    if (QWidget* b = m_ui.button(name)) {
        m_ui.click(b);
    } else {
        QWidget* cell = nullptr;
        // The label only carries the name. The click has to go to the cell around it, hence the
        // parent widget.
        for (auto* l : chooser->findChildren<QLabel*>(QStringLiteral("effectName")))
            if (l->text() == name && l->isVisible()) cell = l->parentWidget();
        if (!cell) return "the chooser has no " + name.toStdString();
        m_ui.click(cell);
    }
    if (!m_ui.waitFor([this] { return m_ui.find("EffectEditorViewController"); }, RoadUi::kShownMs))
        return name.toStdString() + " opens no effect editor";
    m_ui.pause(500);
    return {};
}

// Rows count from 0, while the messages count from 1. An empty result says that the name was typed
// and confirmed, not that it was stored; areasRenamed checks the store itself.
std::string FacadeRoad::renameArea(int row, const QString& name) {
    QWidget* screen = areaList();
    auto* list = screen ? screen->findChild<QListWidget*>() : nullptr;
    if (!list || row >= list->count())
        return "no area row " + std::to_string(row + 1) + " in the area list";
    QWidget* cell = list->itemWidget(list->item(row));
    QToolButton* edit = nullptr;
    // A row without a widget gives an empty list here, so the loop does nothing and the missing
    // button is reported below instead of a null pointer being followed.
    for (auto* b : cell ? cell->findChildren<QToolButton*>() : QList<QToolButton*>())
        if (b->isVisible()) edit = b;
    if (!edit || !m_ui.click(edit))
        return "area row " + std::to_string(row + 1) + " shows no edit button";
    // A popover's button on the tablet, an action sheet's row on the phone.
    QAbstractButton* editName = nullptr;
    QMenu* sheet = nullptr;
    // One wait covers both layouts and ends as soon as either the button or a visible menu turns
    // up. If both are there, the button is used.
    m_ui.waitFor(
        [&] {
            editName = m_ui.button(QStringLiteral("Edit Name"));
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) sheet = m;
            return editName || sheet;
        },
        RoadUi::kShownMs);
    if (editName) {
        m_ui.click(editName);
    } else if (sheet) {
        QAction* action = nullptr;
        for (QAction* a : sheet->actions())
            if (a->text() == QStringLiteral("Edit Name")) action = a;
        if (!action) return "the area's action sheet has no \"Edit Name\"";
        // A menu's entries are actions and not widgets of their own, so the click goes to the menu
        // at the middle of the entry's rectangle.
        m_ui.click(sheet, sheet->actionGeometry(action).center());
    } else {
        return "the area's edit button shows no \"Edit Name\"";
    }
    QInputDialog* dialog = nullptr;
    m_ui.waitFor(
        [&] {
            for (QWidget* w : QApplication::allWidgets())
                if (auto* d = qobject_cast<QInputDialog*>(w); d && d->isVisible()) dialog = d;
            return dialog != nullptr;
        },
        RoadUi::kShownMs);
    if (!dialog) return "\"Edit Name\" asks for no name";
    QLineEdit* field = dialog->findChild<QLineEdit*>();
    if (!field) return "the name dialog has no field";
    // The dialog may open with the old name in its field. Selecting it all makes the typed text
    // replace it; otherwise the new name could be added to the old one.
    field->selectAll();
    m_ui.type(field, name);
    m_ui.key(field, Qt::Key_Return);
    m_ui.pause(400);
    return {};
}

// Goes through areaList, so it ends on the fixtures screen even when the tour was on the design
// screen before. Callers therefore choose the area first and switch screens afterwards.
std::string FacadeRoad::chooseArea(const QString& name) {
    QWidget* screen = areaList();
    auto* list = screen ? screen->findChild<QListWidget*>() : nullptr;
    if (!list) return "no area list on the fixtures screen, nor after the design screen";
    for (int r = 0; r < list->count(); ++r) {
        QWidget* cell = list->itemWidget(list->item(r));
        // Any label in the row may match, but the whole text must be equal, so "Front" does not
        // pick a row called "Front 2".
        for (auto* l : cell ? cell->findChildren<QLabel*>() : QList<QLabel*>())
            if (l->text() == name) {
                m_ui.clickRow(list, r);
                m_ui.pause(500);
                // The title over the canvas confirms that the tap took effect. It need only
                // contain the name, as it may show more than that; where no such title is found,
                // the tap is taken as done.
                if (auto* title = m_ui.find<QAbstractButton>("areaButton");
                    title && !title->text().contains(name))
                    return "tapping the area \"" + name.toStdString() + "\" shows \"" +
                           title->text().toStdString() + "\" over the canvas";
                return {};
            }
    }
    return "the area list has no \"" + name.toStdString() + "\"";
}

// Works in three stages that build on each other: make an area with "+", go back to the first one,
// where the matrices are, then move them through their properties. The count in the store at the
// end decides, not what the screen shows.
std::string FacadeRoad::areasMade() {
    QWidget* screen = areaList();
    QAbstractButton* plus = nullptr;
    for (auto* b : screen ? screen->findChildren<QPushButton*>() : QList<QPushButton*>())
        if (b->isVisible() && b->text() == QStringLiteral("+")) plus = b;
    if (!plus)
        return failure(
            "the fixtures screen shows no area list with its \"+\", nor after the "
            "design screen");
    const std::string missed =
        m_areaListMissed ? "the area list shows only after a visit to the design screen; " : "";
    // The stored count is compared with this one plus one, so the check does not depend on how
    // many areas the project already holds.
    const long before = storeCount("area");
    m_ui.click(plus);
    m_ui.pause(600);
    if (storeCount("area") != before + 1)
        return failure("\"+\" under the area list made no stored area (" +
                       std::to_string(storeCount("area")) + ")");
    // Neither area has its final name yet, so both names are read from the store: the highest id
    // is the area just made, the lowest the one the project began with.
    const std::string second =
        m_witness.query("SELECT name FROM TessaroArea ORDER BY id DESC LIMIT 1");
    const std::string first = m_witness.query("SELECT name FROM TessaroArea ORDER BY id LIMIT 1");
    // The new area may have become the current one: the matrices are the first area's.
    if (std::string back = chooseArea(QString::fromStdString(first)); !back.empty())
        return failure(missed + back);
    // The matrices go to the new area through their properties' Area row.
    if (const std::string chosen = selectWhere(isMatrix, kMatrices); !chosen.empty())
        return failure("selecting the matrices: " + chosen);
    QWidget* edit = openFixtureEdit();
    if (!edit) return failure("Edit opens no fixture properties");
    // The popover's Area row; the phone's edit screen's Area row.
    QWidget* area = m_ui.find("areaLabel");
    if (!area) area = m_ui.find("areaSelectionLabel");
    if (!area) return failure("the properties show no Area row");
    m_ui.click(area);
    auto* values = m_ui.find<QListView>("tableView");
    if (!values) {
        m_ui.waitFor([&] { return (values = m_ui.find<QListView>("tableView")); },
                     RoadUi::kShownMs);
    }
    if (!values) return failure("the Area row opens no list");
    m_ui.save("f13-area-list");
    if (m_ui.clickItem(values, QString::fromStdString(second)) < 0)
        return failure("the Area list has no \"" + second + "\"");
    m_ui.pause(600);
    // The properties may ask whether effects are to change.
    if (QAbstractButton* cont = m_ui.button(QStringLiteral("Continue"))) m_ui.click(cont);
    closePopovers();
    // Counted after the popovers are closed and any question has been answered with Continue, so
    // that the change has been confirmed by then.
    const long moved = m_witness.number(
        "SELECT count(*) FROM TessaroFixture f JOIN TessaroArea a ON f.area=a.id WHERE a.name='" +
        second + "'");
    if (moved != kMatrices)
        return failure(missed + "the store holds " + std::to_string(moved) + " fixtures in \"" +
                       second + "\" (want the " + std::to_string(kMatrices) + " matrices)");
    // The matrices have arrived at this point, yet a list that first needed the detour still fails
    // the step. An empty string means success.
    return missed.empty() ? missed : failure(missed);
}

// The second rename is skipped when the first fails, but the stored names are read in either case,
// so the message shows how far it got.
std::string FacadeRoad::areasRenamed() {
    if (!onFixturesScreen()) return failure("no fixtures screen");
    std::string seen = renameArea(0, QString::fromLatin1(kFront));
    if (seen.empty()) seen = renameArea(1, QString::fromLatin1(kRoof));
    closePopovers();
    // The inner query sorts by id before the names are joined, so the text must read "Front, Roof"
    // exactly: the first area made is the Front, the second the Roof. Swapped names or a third
    // area fail.
    const std::string names = m_witness.query(
        "SELECT group_concat(name, ', ') FROM (SELECT name FROM TessaroArea ORDER BY id)");
    if (!seen.empty()) return failure(seen + " (areas stored: " + names + ")");
    if (names != std::string(kFront) + ", " + kRoof)
        return failure("the stored areas are " + names);
    return {};
}

std::string FacadeRoad::groupMade() {
    if (std::string seen = chooseArea(QString::fromLatin1(kFront)); !seen.empty())
        return failure(seen);
    if (!onDesignScreen()) return failure("no design screen");
    // Matrices are ruled out by their cells as well as by the type, so one that is also "RGBW"
    // does not get into the group of 12.
    const std::string chosen = selectWhere(
        [](const TessaroFixture& f) { return !isMatrix(f) && f.type().value_or("") == "RGBW"; },
        kRgbw);
    if (!chosen.empty()) return failure("selecting the RGBW fixtures: " + chosen);
    QWidget* add = control({"addGroupButton"});
    if (!add) return failure("no group button");
    const auto* button = qobject_cast<QAbstractButton*>(add);
    // Read before the tap, since tapping may change what the button says. A wrong title is noted
    // but does not stop the step, so the stored group is still checked.
    const std::string title = button ? button->text().toStdString() : std::string();
    const long before = storeCount("group");
    m_ui.click(add);
    m_ui.pause(600);
    std::string seen;
    if (title != "Group") seen += "the group button shows \"" + title + "\" (want \"Group\"); ";
    const long after = storeCount("group");
    // This counts the positions of all groups together, not just those of the new one. It comes to
    // 12 only while no other group holds fixtures.
    const long members = m_witness.number("SELECT count(*) FROM TessaroGroupPosition");
    if (after != before + 1) seen += "the store holds " + std::to_string(after) + " groups; ";
    if (members != kRgbw) seen += "the group holds " + std::to_string(members) + " fixtures; ";
    closePopovers();
    return seen.empty() ? seen : failure(seen);
}

// Leaves three things for later steps: the Front's Rainbow layer, a favourite copied from it, and
// the Fade text in m_shownFade. parametersStored and favouriteMade compare the store with that
// text, so they must run after this one.
std::string FacadeRoad::frontScene() {
    // Cleared first, so that an early return leaves "" and the later checks report that no Fade
    // was shown instead of using an older value.
    m_shownFade.clear();
    if (std::string seen = chooseArea(QString::fromLatin1(kFront)); !seen.empty())
        return failure(seen);
    if (!onDesignScreen()) return failure("no design screen");
    const long layers = storeCount("layer");
    const std::string chosen =
        selectWhere([](const TessaroFixture& f) { return areaOf(f) == kFront; }, -1);
    if (!chosen.empty()) return failure("selecting the Front's fixtures: " + chosen);
    if (std::string picked = pickEffect(QStringLiteral("Rainbow")); !picked.empty())
        return failure(picked);
    // The parameters page, its Fade cell and the popover's slider.
    Plendra::TessaroSegmentedControl* pages = nullptr;
    // pickEffect came back empty only after it had found this editor, which is why the pointer is
    // used here without a test.
    for (auto* s :
         m_ui.find("EffectEditorViewController")->findChildren<Plendra::TessaroSegmentedControl*>())
        if (s->isVisible()) pages = s;
    if (!pages) return failure("the effect editor shows no pages");
    // The tap lands in the middle of the control, so it relies on the parameters page being the
    // segment there. With other pages or another order a different page opens and the search for
    // Fade below fails.
    m_ui.click(pages, QPoint(pages->width() / 2, pages->height() / 2));
    m_ui.pause(400);
    QWidget* fade = nullptr;
    QLabel* fadeValue = nullptr;
    // Tablet and phone cells are searched as one list. The cell and its value label are set
    // together, so fadeValue belongs to the cell that gets edited; it may still be null when the
    // cell has no such label.
    for (QWidget* cell :
         m_ui.findAll("effectParameterCell") + m_ui.findAll("parameterEffectCellPhone"))
        if (auto* name = cell->findChild<QLabel*>("parameterName");
            name && name->text().startsWith(QStringLiteral("Fade")))
            fade = cell, fadeValue = cell->findChild<QLabel*>("parameterValue");
    if (!fade) return failure("the Rainbow's parameters show no Fade");
    const std::string shownBefore = fadeValue ? fadeValue->text().toStdString() : std::string();
    std::string seen;
    if (auto* sliderInCell = fade->findChild<Plendra::TessaroSlider*>();
        sliderInCell && sliderInCell->isVisible()) {
        seen = slide(m_ui, fade, 0.6);  // the phone's cells hold their slider
    } else {
        m_ui.click(fade);
        QWidget* popover = nullptr;
        m_ui.waitFor([&] { return (popover = m_ui.find("EditParameterEffectPopover")); },
                     RoadUi::kShownMs);
        m_ui.save("f16-fade-popover");
        seen = popover ? slide(m_ui, popover, 0.6) : "tapping Fade opens no popover";
        closePopovers();
    }
    m_ui.pause(300);
    // Taken from the label and not from the slider, because the later checks are about the number
    // the user saw. It is read after the pause, which gives the label time to follow the drag.
    m_shownFade = fadeValue ? fadeValue->text().toStdString() : std::string();
    std::printf("road: info Rainbow Fade shown \"%s\" before, \"%s\" after the slider\n",
                shownBefore.c_str(), m_shownFade.c_str());
    if (!seen.empty()) seen = "editing Fade: " + seen + "; ";
    // The favourite is the edited layer's copy.
    if (QAbstractButton* favourite = m_ui.button(QStringLiteral("Favorite"))) {
        // Has to come after the slide and before Save: favouriteMade expects the copy to hold the
        // edited Fade, and the button belongs to the editor, which Save is meant to finish.
        m_ui.click(favourite);
        m_ui.pause(500);
        m_ui.save("f16-favourite-toast");
    } else {
        seen += "the editor shows no Favorite; ";
    }
    if (QAbstractButton* save = m_ui.button(QStringLiteral("Save")))
        m_ui.click(save);
    else
        seen += "the editor shows no Save; ";
    m_ui.pause(600);
    closePopovers();
    if (storeCount("layer") <= layers) seen += "no layer stored for the Rainbow; ";
    return seen.empty() ? seen : failure(seen);
}

// Compares whole numbers as shown and as stored. The lowest layer id in the Front is used, so the
// Chaser added there later does not change which row is read.
std::string FacadeRoad::parametersStored() {
    // The Front's first layer: its Rainbow.
    const std::string row = m_witness.query(
        "SELECT l.fade || ' ' || l.phasing FROM TessaroLayer l JOIN TessaroArea a ON l.area=a.id "
        "WHERE a.name='" +
        std::string(kFront) + "' ORDER BY l.id LIMIT 1");
    const long shown = shownNumber(QString::fromStdString(m_shownFade));
    std::printf("road: info Rainbow layer stored fade, phasing: %s\n", row.c_str());
    // Tested before the comparison below: with no number on either side both values would be -1
    // and would pass as equal.
    if (shown < 0) return "the editor showed no Fade value (\"" + m_shownFade + "\")";
    // The row holds fade and phasing with a space between, and shownNumber stops at that space:
    // "62 10" gives the fade, 62.
    const long stored = shownNumber(QString::fromStdString(row));
    if (stored != shown)
        return "the editor showed \"" + m_shownFade + "\", the store holds fade " +
               std::to_string(stored) + " (fade, phasing: " + row + ")";
    return {};
}

std::string FacadeRoad::favouriteMade() {
    const long favourites = storeCount("layer", kFavourite);
    const std::string fades =
        m_witness.query("SELECT group_concat(fade, ' ') FROM TessaroLayer WHERE " + kFavourite);
    std::printf("road: info favourites %ld, their fades %s\n", favourites, fades.c_str());
    if (favourites < 1) return "the store holds no favourite layer";
    // With several favourites the fades are joined by spaces and the first one counts. The value
    // is kept even when the check below fails, because favouriteUsedAgain compares the Roof's
    // layer with what the favourite really holds.
    m_favouriteFade = shownNumber(QString::fromStdString(fades));
    const long shown = shownNumber(QString::fromStdString(m_shownFade));
    if (m_favouriteFade != shown)
        return "the favourite holds fade " + fades + ", the editor showed \"" + m_shownFade + "\"";
    return {};
}

// Needs the favourite from frontScene and the matrices that areasMade put in the second area. A
// favourite that cannot be chosen does not end the step, so that the Roof still gets a scene for
// the steps that play it.
std::string FacadeRoad::roofScene() {
    if (std::string seen = chooseArea(QString::fromLatin1(kRoof)); !seen.empty())
        return failure(seen);
    if (!onDesignScreen()) return failure("no design screen");
    const long layers = storeCount("layer", kNotFavourite);
    const std::string chosen =
        selectWhere([](const TessaroFixture& f) { return areaOf(f) == kRoof; }, kMatrices);
    if (!chosen.empty()) return failure("selecting the Roof's matrices: " + chosen);
    if (std::string opened = pickEffect({}); !opened.empty()) return failure(opened);
    std::string seen;
    bool chosenFavourite = false;
    if (QAbstractButton* favourites = m_ui.button(QStringLiteral("Favorites"))) {
        m_ui.click(favourites);
        m_ui.pause(600);
        m_ui.save("f19-favourites");
        QAbstractItemView* list = nullptr;
        // The favourites' list is recognised by where it is and not by a name: a visible view with
        // at least one row, in a window other than the main one. Without the window test a list in
        // the main window could be clicked instead.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* v = qobject_cast<QAbstractItemView*>(w);
                v && v->isVisible() && v->window() != m_ui.window() && v->model() &&
                v->model()->rowCount() > 0)
                list = v;
        if (list && m_ui.clickRow(list, 0)) chosenFavourite = true;
        if (!chosenFavourite) seen += "the Favorites control lists no favourite; ";
    } else if (QWidget* cell = m_ui.find("FavoriteEffectCellPhone")) {
        // The phone's chooser holds its favourites' cells itself.
        m_ui.save("f19-favourites");
        chosenFavourite = m_ui.click(cell);
    } else {
        seen += "the effect chooser shows no Favorites control; ";
    }
    if (!chosenFavourite) {
        // The scene still needs an effect: a Rainbow of its own.
        closePopovers();
        if (std::string picked = pickEffect(QStringLiteral("Rainbow")); !picked.empty())
            seen += "choosing a Rainbow instead: " + picked + "; ";
    }
    m_ui.pause(800);
    if (QAbstractButton* save = m_ui.button(QStringLiteral("Save"))) m_ui.click(save);
    m_ui.pause(600);
    closePopovers();
    // Two checks are made below: one more layer outside the favourites, and at least one in the
    // Roof. The first alone would also accept a layer that landed in the Front.
    const long roofLayers = m_witness.number(
        "SELECT count(*) FROM TessaroLayer l JOIN TessaroArea a ON l.area=a.id WHERE a.name='" +
        std::string(kRoof) + "'");
    if (storeCount("layer", kNotFavourite) <= layers || roofLayers < 1)
        seen += "no layer stored in the Roof (" + std::to_string(roofLayers) + "); ";
    // Set at the end, so any early return leaves it false. After the Rainbow fallback it is false
    // too, and favouriteUsedAgain then says so instead of comparing the wrong layer.
    m_usedFavourite = chosenFavourite;
    return seen.empty() ? seen : failure(seen);
}

std::string FacadeRoad::favouriteUsedAgain() {
    if (!m_usedFavourite) return "no favourite could be chosen (see roof-scene)";
    // Reads the Roof's newest layer, so this must run before layerOnManyWhilePlaying, which adds a
    // Basic layer to the same area with a higher id.
    const std::string fade = m_witness.query(
        "SELECT l.fade FROM TessaroLayer l JOIN TessaroArea a ON l.area=a.id WHERE a.name='" +
        std::string(kRoof) + "' ORDER BY l.id DESC LIMIT 1");
    if (shownNumber(QString::fromStdString(fade)) != m_favouriteFade)
        return "the Roof's layer made from the favourite holds fade " + fade + ", the favourite " +
               std::to_string(m_favouriteFade);
    return {};
}

std::string FacadeRoad::addScene() {
    QWidget* selector = control({"sceneSelector"});
    if (!selector) return "no scene button";
    m_ui.click(selector);
    QListWidget* picker = nullptr;
    m_ui.waitFor([&] { return (picker = m_ui.find<QListWidget>("SceneTableViewController")); },
                 RoadUi::kShownMs);
    if (!picker || picker->count() == 0) return "the scene button lists no scenes";
    // The list's last row is the one that makes a new scene. The test for an empty list above
    // keeps the index from becoming -1.
    m_ui.clickRow(picker, picker->count() - 1);
    m_ui.pause(600);
    closePopovers();
    return {};
}

std::string FacadeRoad::secondFrontScene() {
    if (std::string seen = chooseArea(QString::fromLatin1(kFront)); !seen.empty())
        return failure(seen);
    if (!onDesignScreen()) return failure("no design screen");
    const long scenes = storeCount("scene");
    if (std::string seen = addScene(); !seen.empty()) return failure(seen);
    if (storeCount("scene") != scenes + 1)
        return failure("the scene list's new row stored no scene");
    const std::string chosen =
        selectWhere([](const TessaroFixture& f) { return areaOf(f) == kFront; }, -1);
    if (!chosen.empty()) return failure("selecting the Front's fixtures: " + chosen);
    if (std::string picked = pickEffect(QStringLiteral("Chaser")); !picked.empty())
        return failure(picked);
    if (QAbstractButton* save = m_ui.button(QStringLiteral("Save"))) m_ui.click(save);
    m_ui.pause(600);
    closePopovers();
    // Exactly two are wanted: the scene the Front already had, with the Rainbow, and the one just
    // added.
    const long frontScenes = m_witness.number(
        "SELECT count(*) FROM TessaroScene s JOIN TessaroArea a ON s.area=a.id WHERE a.name='" +
        std::string(kFront) + "'");
    // The Chaser is the layer with the highest id outside the favourites. The selection took
    // whatever the Front holds, so the check is a lower bound: 12 RGBW and 4 RGB make at least 16,
    // and further fixtures there are allowed.
    const long chaserFixtures = m_witness.number(
        "SELECT count(*) FROM TessaroFixture_layer WHERE member=(SELECT max(id) FROM TessaroLayer "
        "WHERE " +
        kNotFavourite + ")");
    std::string out;
    if (frontScenes != 2) out += "the Front holds " + std::to_string(frontScenes) + " scenes; ";
    if (chaserFixtures < kRgbw + kRgb)
        out += "the Chaser holds " + std::to_string(chaserFixtures) + " fixtures; ";
    return out;
}

std::string FacadeRoad::triggerHourStored() {
    if (const std::string shown = showPlayWrite(); !shown.empty()) return shown;
    if (!m_settings.phone) {
        QWidget* open = control({"calendarButton"}, {"Calendar"});
        if (!open) return failure("no calendar button");
        m_ui.click(open);
        m_ui.waitFor([this] { return m_ui.find("calendarScreen"); }, RoadUi::kShownMs);
    }
    if (const std::string opened = openTriggerList(); !opened.empty()) return opened;
    const long before = storeCount("calendartrigger");
    m_ui.click(m_ui.find("addCalendarTrigger"));
    QWidget* editor = nullptr;
    m_ui.waitFor([&] { return (editor = m_ui.find("EditCalendarTriggerScreen")); },
                 RoadUi::kShownMs);
    if (!editor) return failure("adding a trigger opens no trigger editor");
    QWidget* cell = editor->findChild<QWidget*>("EditCalendarTimeCell");
    QList<QPushButton*> fields = cell ? cell->findChildren<QPushButton*>() : QList<QPushButton*>();
    // The cell's buttons: the sign, the hours, the minutes.
    if (fields.size() < 3) return failure("the trigger editor shows no time fields");
    // Guarded pointers, because closing the popover could take the editor and its buttons with it.
    // They turn null then, and the test after the close reports that instead of reading deleted
    // buttons.
    const QPointer<QPushButton> hours = fields[1], minutes = fields[2];
    const QString hoursBefore = hours->text();
    m_ui.click(hours);
    QPointer<QWidget> popover;
    m_ui.waitFor([&] { return (popover = m_ui.find("EditParameterEffectPopover")) != nullptr; },
                 RoadUi::kShownMs);
    m_ui.save("f25-hour-popover");
    // A new trigger starts at the hour of the clock: the slide goes to the other half of the day.
    const double to = shownNumber(hoursBefore) >= 12 ? 0.25 : 0.75;
    std::string seen = popover ? slide(m_ui, popover, to) : "tapping the hours opens no popover";
    // Only the hour's popover closes: the editor stays.
    if (popover) popover->window()->close();
    m_ui.pause(400);
    if (!hours || !minutes) return failure("the trigger editor went with the hour's popover");
    const QString hoursShown = hours->text(), minutesShown = minutes->text();
    // Both texts are read while the editor is still open, before Back leaves it; the comparison
    // with the store then uses these copies.
    const long shownHour = shownNumber(hoursShown);
    const long shownMinutes = shownNumber(minutesShown);
    m_ui.save("f25-trigger-editor");
    if (QWidget* back = control({"backButton"}, {"Back"})) m_ui.click(back);
    m_ui.pause(500);
    closeTriggerList();
    closePopovers();
    const long stored =
        m_witness.number("SELECT triggerTime FROM TessaroCalendarTrigger ORDER BY id DESC LIMIT 1");
    std::printf("road: info trigger hours \"%s\" -> \"%s\", stored time %ld ms\n",
                hoursBefore.toStdString().c_str(), hoursShown.toStdString().c_str(), stored);
    if (!seen.empty()) seen = "setting the hour: " + seen + "; ";
    // The stored time is in milliseconds, built from the hours and minutes shown: 18 and 30 give
    // 64,800,000 + 1,800,000 = 66,600,000. It is compared only when exactly one trigger was added,
    // as otherwise the newest row might be an older trigger.
    if (storeCount("calendartrigger") != before + 1)
        seen += "the store holds " + std::to_string(storeCount("calendartrigger")) + " triggers; ";
    else if (stored != shownHour * 3'600'000 + shownMinutes * 60'000)
        seen += "the editor showed " + hoursShown.toStdString() + ":" + minutesShown.toStdString() +
                ", the store holds " + std::to_string(stored) + " ms; ";
    if (hoursShown == hoursBefore) seen += "the hour stayed " + hoursBefore.toStdString() + "; ";
    return seen.empty() ? seen : failure(seen);
}

// The Roof's scene plays on the design screen while Basic is chosen for its matrices: the new
// layer holds every matrix and each of its cells in the store.
std::string FacadeRoad::layerOnManyWhilePlaying() {
    if (std::string seen = chooseArea(QString::fromLatin1(kRoof)); !seen.empty())
        return failure(seen);
    if (!onDesignScreen()) return failure("no design screen");
    const auto& clock = Plendra::EffectEngine::shared().timeViewModel;
    // Play is tapped only when nothing plays yet, since an earlier step may have left the scene
    // running. The mode comes from the engine and not from the button's look, and it is read again
    // after the tap.
    if (clock.playMode.load() != Plendra::PlayMode::PLAYING) {
        QWidget* play = control({"playButton"});
        if (!play) return failure("no play button");
        m_ui.click(play);
        m_ui.pause(1000);
    }
    if (clock.playMode.load() != Plendra::PlayMode::PLAYING)
        return failure("the scene does not play after a tap on play");
    const std::string chosen =
        selectWhere([](const TessaroFixture& f) { return areaOf(f) == kRoof; }, kMatrices);
    if (!chosen.empty()) return failure("selecting the Roof's matrices: " + chosen);
    // Sampled straight after the selection and before the effect is picked, so that the message
    // below can blame the selection and nothing that happens later.
    const bool playing = clock.playMode.load() == Plendra::PlayMode::PLAYING;
    if (std::string picked = pickEffect(QStringLiteral("Basic")); !picked.empty())
        return failure(picked);
    m_ui.pause(600);
    if (QAbstractButton* save = m_ui.button(QStringLiteral("Save"))) m_ui.click(save);
    m_ui.pause(600);
    closePopovers();
    // Shared by the three queries that follow, so type, fixtures and cells are all read from the
    // same layer. Without the filter a favourite with a higher id would be examined instead.
    const std::string newest = "(SELECT max(id) FROM TessaroLayer WHERE " + kNotFavourite + ")";
    const long type = m_witness.number("SELECT type FROM TessaroLayer WHERE id=" + newest);
    const long fixtures =
        m_witness.number("SELECT count(*) FROM TessaroFixture_layer WHERE member=" + newest);
    const long cells =
        m_witness.number("SELECT count(*) FROM TessaroFixturePosition WHERE layer=" + newest);
    std::string out;
    if (!playing) out += "selecting the matrices stopped the scene; ";
    if (type != 0) out += "the newest layer is of type " + std::to_string(type) + "; ";
    if (fixtures != kMatrices)
        out += "the Basic layer holds " + std::to_string(fixtures) + " fixtures; ";
    // Each matrix must bring all its cells: 6 x 8 x 4 = 192 rows. A layer that holds the 6
    // fixtures but only some of their cells passes the check above and fails here.
    if (cells != kMatrices * kMatrixWidth * kMatrixHeight)
        out += "the Basic layer holds " + std::to_string(cells) + " cells; ";
    return out.empty() ? out : failure(out);
}

}  // namespace PlendraRoad
