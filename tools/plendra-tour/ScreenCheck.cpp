/*
 * Runs five checks over the widgets on screen and gathers their findings as lines of text in one
 * vector. roots() supplies the main window and the other open windows; texts() rebuilds from
 * widget properties which strings they draw, where, and in what font and colour, for the contrast
 * and cut checks. Rectangles are brought into the main window's coordinates by inPicture() and
 * clipped by visiblePart(), so that windows can be compared with one another and with the
 * picture's pixels. The name lists below exempt widgets from particular checks.
 */
#include "ScreenCheck.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <cstdio>

#include "Controls/Views/TessaroRangerSlider.h"
#include "Effects/EffectEngine.h"
#include "TextContrast.h"
#include "support/PanelLayout.h"

namespace PlendraRoad {
namespace {

// Layers meant to lie over or under the rest: the canvas, the tips' pass-through layer, the
// matrix picture drawn over the canvas, the toast, the timeline's play head, the empty
// anchors popovers point from, the empty layer list's note.
const QStringList kLayers = {QStringLiteral("paintedFixturesView"),
                             QStringLiteral("tipsContainerView"),
                             QStringLiteral("matrixEffectView"),
                             QStringLiteral("selectFixtureToastView"),
                             QStringLiteral("playHeadView"),
                             QStringLiteral("anchorPopover"),
                             QStringLiteral("popoverAnchor"),
                             QStringLiteral("noEffectsLabel"),
                             QStringLiteral("LeftMenu"),
                             QStringLiteral("sliderBackgroundBar")};

// Pictures drawn as glyphs, which their screen tints light grey: the play and write row's
// marks of a port trigger, a jump, calendar triggers and a loop.
const QStringList kMarks = {QStringLiteral("triggerPort"), QStringLiteral("jump"),
                            QStringLiteral("triggerCalendar"), QStringLiteral("loop"),
                            QStringLiteral("always loop")};

// Screens that take part of the canvas screen, beside or over a canvas they leave alone.
const QStringList kScreensOverCanvas = {
    QStringLiteral("playAndWriteContainer"), QStringLiteral("timelineContainerView"),
    QStringLiteral("wizardContainer"), QStringLiteral("sceneEditContainerView")};

// The minimap rests partly outside the canvas by design.
const QStringList kRestsOutside = {QStringLiteral("miniView")};

// Bars whose buttons keep the sizes the program's design gives them, under a finger's room on a
// phone: the fixture group bar's group buttons (70 x 30) and its add button (81 or its
// picture's width wide, as high as the group buttons).
const QStringList kSizedByDesign = {QStringLiteral("FixtureGroupViewController")};

// A null widget counts as not shown. A widget clipped away by its parents or lying under another
// still counts as shown, so callers test visiblePart() or coveredAt() as well.
bool shown(const QWidget* w) { return w && w->isVisible(); }

// Gives "parent/widget", as a widget's own name may say little or occur more than once. A window
// stands alone, even when it has a parent widget.
std::string where(const QWidget* w) {
    std::string at = PanelLayout::nameOf(w).toStdString();
    if (const QWidget* p = w->parentWidget(); p && !w->isWindow())
        at = PanelLayout::nameOf(p).toStdString() + "/" + at;
    return at;
}

std::string size(QRect r) { return std::to_string(r.width()) + "x" + std::to_string(r.height()); }

// Rich text is converted before the '&' marks are stripped, since entities such as "&lt;" need
// theirs to be decoded. A button's "&Save" becomes "Save".
QString plain(QString text) {
    if (Qt::mightBeRichText(text)) text = QTextDocumentFragment::fromHtml(text).toPlainText();
    return text.remove(QLatin1Char('&')).trimmed();
}

// Tests the viewport rather than the scroll area, so the area's own scroll bars, which lie beside
// the viewport, do not count as scrolled content.
bool insideScrolled(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p);
            area && area->viewport()->isAncestorOf(w))
            return true;
    return false;
}

// The kinds outside() tests besides labels. touchTargets() keeps a narrower list of its own,
// without the sliders.
bool isControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const Plendra::TessaroRangerSlider*>(w);
}

// The walk begins at the widget itself, so both a listed bar and whatever it holds match.
bool sizedByDesign(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (kSizedByDesign.contains(w->objectName())) return true;
    return false;
}

// Matches the widget or an ancestor against both lists. A name added to either one therefore
// exempts its whole subtree from the checks that call this, not just from one of them.
bool underLayer(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (kLayers.contains(w->objectName()) || kRestsOutside.contains(w->objectName()))
            return true;
    return false;
}

}  // namespace

// Goes through global coordinates because the widget may live in another window, which is no child
// of the main one. With the main window at 100,50 and a popover at 300,200, a label at 10,10 in
// the popover lies at 310,210 on the screen and at 210,160 in the picture.
QRect ScreenCheck::inPicture(const QWidget* w) const {
    return QRect(m_window->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->size());
}

// Narrows the rectangle parent by parent: a label 100 wide at x 80 in a panel 150 wide keeps 70.
// For a popover's child the walk ends at the popover, which may reach beyond the widget it belongs
// to. An empty result means that nothing of the widget is in sight.
QRect ScreenCheck::visiblePart(const QWidget* w) const {
    QRect r = inPicture(w);
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        r &= inPicture(p);
        if (p->isWindow()) break;
    }
    return r;
}

// The windows listed after the widget's own in roots() are taken to stand above it, so the order
// of that list matters here.
bool ScreenCheck::partlyUnderWindowAbove(const QWidget* w, QRect area) const {
    const QWidget* own = w->window();
    bool above = false;
    for (QWidget* top : roots()) {
        if (top == own) {
            above = true;
            continue;
        }
        if (above && inPicture(top).intersects(area)) return true;
    }
    return false;
}

bool ScreenCheck::coveredAt(const QWidget* w, QPoint point) const {
    const QWidget* own = w->window();
    // A popover or dialog standing over this one.
    if (partlyUnderWindowAbove(w, QRect(point, QSize(1, 1)))) return true;
    // Within one window, childAt finds the topmost child at the point. Parents and children of the
    // widget do not cover it, a sibling's subtree does, and a spot without a child gives null and
    // counts as uncovered.
    QWidget* at =
        const_cast<QWidget*>(own)->childAt(own->mapFromGlobal(m_window->mapToGlobal(point)));
    return at && at != w && !w->isAncestorOf(at) && !at->isAncestorOf(w);
}

// The main window comes first, so partlyUnderWindowAbove() finds the others after it. Tooltips are
// left out and so are neither checked nor seen as covers.
std::vector<QWidget*> ScreenCheck::roots() const {
    std::vector<QWidget*> out{m_window};
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != m_window && shown(top) && top->windowType() != Qt::ToolTip) out.push_back(top);
    return out;
}

std::vector<ScreenCheck::Shown> ScreenCheck::texts(QWidget* root) const {
    std::vector<Shown> out;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    // findChildren leaves out the root, which may draw text itself.
    all.prepend(root);
    for (QWidget* w : all) {
        if (!shown(w) || visiblePart(w).isEmpty()) continue;
        const QPalette& pal = w->palette();
        const QRect box = inPicture(w);
        // Empty strings are dropped here, so the branches below need no test of their own.
        auto add = [&](const QString& text, QRect area, int flags, QColor colour,
                       const QFont& font) {
            if (!text.isEmpty()) out.push_back({w, text, area, font, flags, colour});
        };
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // A label that shows a picture has no text to measure.
            if (!l->pixmap().isNull()) continue;
            const int m = l->margin();
            // The label's margin narrows the text's room: 100x30 at 10,20 with a margin of 4 and
            // no frame gives 92x22 at 14,24. The wrap flag travels with the alignment, as
            // TextContrast lays the text out with these flags and cut() reads the wrap bit.
            add(plain(l->text()),
                l->contentsRect().adjusted(m, m, -m, -m).translated(box.topLeft()),
                int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0),
                pal.color(w->foregroundRole()), l->font());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            auto* tool = qobject_cast<QToolButton*>(b);
            // In this style the text is set but not drawn, so measuring it would report something
            // nobody sees.
            if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly) continue;
            QRect area = b->contentsRect().translated(box.topLeft());
            int flags = Qt::AlignCenter;
            if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
                // Moving the left edge keeps the right one, so the room for the text shrinks by
                // the 20 px set aside for the box or circle.
                area.setLeft(area.left() + 20);
                flags = Qt::AlignLeft | Qt::AlignVCenter;
            } else if (!b->icon().isNull() &&
                       !(tool && tool->toolButtonStyle() == Qt::ToolButtonTextOnly)) {
                // The same for an icon before the text: one 16 wide takes 20 px off the left. A
                // text-only tool button draws no icon and keeps its full width.
                area.setLeft(area.left() + b->iconSize().width() + 4);
            }
            add(plain(b->text()), area, flags, pal.color(w->foregroundRole()), b->font());
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // Typed text is taken as it stands, without plain(), because '&' and '<' are ordinary
            // characters here. An empty field yields nothing.
            add(e->text(), e->contentsRect().adjusted(2, 0, -2, 0).translated(box.topLeft()),
                int(e->alignment()), pal.color(QPalette::Text), e->font());
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            add(c->currentText(), c->rect().adjusted(6, 0, -22, 0).translated(box.topLeft()),
                Qt::AlignLeft | Qt::AlignVCenter, pal.color(QPalette::ButtonText), c->font());
        } else if (auto* s = qobject_cast<Plendra::TessaroRangerSlider*>(w)) {
            // The effect's name, drawn at the start of its bar.
            const auto sel = s->model().selectedTrackFrame();
            // The bar's position counts from the track's start, so the scrolled distance comes
            // off: a bar at 500 with an offset of 480 puts the name at 500 + 8 - 480 = 28.
            add(s->effectName(),
                QRect(int(sel.x + 8 - s->visibleOffset()), int(sel.y),
                      int(std::min(3000.0, sel.width - 8)), 20)
                    .translated(box.topLeft()),
                Qt::AlignLeft | Qt::AlignVCenter, s->effectNameColor(), s->effectNameFont());
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            const QAbstractItemModel* model = v->model();
            const QRect port = v->viewport()->rect();
            const QRect at = inPicture(v->viewport());
            // Takes at most the first 200 rows directly under the root index, which bounds the
            // work on a long list; rows nested deeper are not visited.
            for (int r = 0; r < std::min(model->rowCount(v->rootIndex()), 200); ++r)
                for (int c = 0; c < model->columnCount(v->rootIndex()); ++c) {
                    const QModelIndex i = model->index(r, c, v->rootIndex());
                    QRect cell = v->visualRect(i);
                    // Cells scrolled out of the viewport are not in the picture. A widget set on a
                    // cell is among the children this loop visits, so the cell's own text is
                    // skipped.
                    if (!cell.intersects(port) || v->indexWidget(i)) continue;
                    if (!i.data(Qt::DecorationRole).isNull())
                        cell.setLeft(cell.left() + v->iconSize().width() + 4);
                    const QVariant fg = i.data(Qt::ForegroundRole);
                    const bool selected = v->selectionModel() && v->selectionModel()->isSelected(i);
                    QColor colour =
                        pal.color(selected ? QPalette::HighlightedText : QPalette::Text);
                    if (fg.canConvert<QBrush>() && !fg.isNull())
                        colour = fg.value<QBrush>().color();
                    const QVariant f = i.data(Qt::FontRole);
                    const QVariant align = i.data(Qt::TextAlignmentRole);
                    // Cell rectangles are relative to the viewport, not to the view, hence the
                    // shift by the viewport's corner.
                    add(i.data().toString(), cell.adjusted(4, 0, -4, 0).translated(at.topLeft()),
                        align.isValid() ? align.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter),
                        colour, f.isValid() ? f.value<QFont>() : v->font());
                }
        }
    }
    return out;
}

// Leaves out disabled widgets and the glyph marks. The text colour comes from the widget and the
// background from the picture, so both must show the same moment.
void ScreenCheck::contrast(const QImage& picture, std::vector<std::string>& out) const {
    for (QWidget* root : roots())
        for (const Shown& t : texts(root)) {
            if (!t.owner->isEnabled() || kMarks.contains(t.owner->objectName())) continue;
            // Two tests for covers: coveredAt() looks at the middle of the text, within its own
            // window too, while partlyUnderWindowAbove() looks at the whole area but just for
            // other windows.
            const QRect area = t.area & visiblePart(t.owner);
            // Text a popover partly hides would be measured against the popover's pixels.
            if (area.isEmpty() || coveredAt(t.owner, area.center()) ||
                partlyUnderWindowAbove(t.owner, area))
                continue;
            const double ratio =
                TextContrast::against(picture, area, t.text, t.font, t.flags, t.colour);
            const double wanted = TextContrast::wanted(t.font);
            // A ratio of 0 means that there was nothing to measure, such as no pixels free of
            // glyphs, and is no finding. A measured 3.2 against a wanted 4.5 reads "3.20:1, wants
            // 4.5:1".
            if (ratio > 0 && ratio < wanted) {
                char measured[64];
                std::snprintf(measured, sizeof measured, "%.2f:1, wants %.1f:1", ratio, wanted);
                out.push_back("contrast: " + where(t.owner) + " \"" + t.text.toStdString() +
                              "\": " + measured);
            }
        }
}

// Joins two sources: what PanelLayout::cutTexts reports for a root, and texts that fit their own
// widget but are clipped by its parents.
void ScreenCheck::cut(std::vector<std::string>& out) const {
    for (QWidget* root : roots()) {
        for (const std::string& c : PanelLayout::cutTexts(root)) out.push_back("cut: " + c);
        // A text whose parents show only part of its room.
        for (const Shown& t : texts(root)) {
            // The width below is that of a single line, which says nothing about wrapped text.
            // Scrolled content can be clipped at the viewport's edge without being cut short.
            if (t.flags & Qt::TextWordWrap || insideScrolled(t.owner) || underLayer(t.owner))
                continue;
            const int wide = QFontMetrics(t.font).horizontalAdvance(t.text);
            const QRect seen = t.area & visiblePart(t.owner);
            // Compares with the smaller of text and room, so clipped empty room does not count. In
            // a room of 100, a 60 px text is reported when 40 px show but not when 70 do. Text
            // wholly out of sight is left out.
            if (!seen.isEmpty() && seen.width() < std::min(wide, t.area.width()))
                out.push_back("cut: " + where(t.owner) + " \"" + t.text.toStdString() +
                              "\" shows " + std::to_string(seen.width()) + " of " +
                              std::to_string(wide) + " px");
        }
    }
}

void ScreenCheck::overlaps(std::vector<std::string>& out) const {
    for (QWidget* root : roots())
        for (const std::string& o : PanelLayout::overlaps(root, kLayers, 1))
            out.push_back("overlap: " + o);
    // The panels over the canvas leave the selected fixtures in sight.
    const QWidget* canvas = nullptr;
    // Of several shown canvases the last one found is used. Without one, the rest of this check
    // has nothing to protect and ends.
    for (QWidget* w : m_window->findChildren<QWidget*>(QStringLiteral("paintedFixturesView")))
        if (shown(w)) canvas = w;
    if (!canvas) return;
    const auto& model = Plendra::EffectEngine::shared().fixtureModel;
    // Looks at the canvas's direct siblings, so a panel is reported once as a whole and not again
    // for the widgets in it.
    for (QWidget* panel :
         canvas->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (panel == canvas || !shown(panel) || underLayer(panel) ||
            kScreensOverCanvas.contains(panel->objectName()) ||
            panel->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        const QRect cover = visiblePart(panel);
        int covered = 0;
        for (const auto& entry : model.fixturesDictionary) {
            if (!entry.view ||
                entry.view->tessaroSelectedMode != Plendra::TessaroSelectedMode::Selected)
                continue;
            const auto& f = entry.view->frame();
            // A fixture's frame is relative to the canvas and fractional. It is rounded outwards,
            // x 10.4 with width 20.2 becoming 10 to 31, then moved to where the canvas lies in the
            // picture.
            const QRect r = QRectF(f.x, f.y, f.width, f.height)
                                .toAlignedRect()
                                .translated(inPicture(canvas).topLeft());
            // Adds 1 for a fixture the panel touches, however small the shared part, so the sum
            // counts fixtures and not pixels. A fixture scrolled off the canvas leaves an empty
            // rectangle and adds 0.
            covered += cover.intersects(r & visiblePart(canvas));
        }
        if (covered)
            out.push_back("overlap: " + where(panel) + " covers " + std::to_string(covered) +
                          " selected fixtures");
    }
}

// Looks at controls and labels, not at the containers around them. Those in popovers are held
// against the main window's rectangle too, since that is the picture's frame.
void ScreenCheck::outside(std::vector<std::string>& out) const {
    const QRect window = m_window->rect();
    for (QWidget* root : roots())
        for (QWidget* w : root->findChildren<QWidget*>()) {
            if (!shown(w) || !(isControl(w) || qobject_cast<QLabel*>(w)) || underLayer(w) ||
                insideScrolled(w))
                continue;
            const QRect r = inPicture(w);
            // Wholly out of sight (a side menu slid away) is hidden, not misplaced.
            if (r.isEmpty() || window.contains(r) || !window.intersects(r)) continue;
            out.push_back("outside: " + where(w) + " at " + std::to_string(r.x()) + "," +
                          std::to_string(r.y()) + " " + size(r) + " leaves the window");
        }
}

// Finger sizes matter on the phone alone; elsewhere this check adds nothing.
void ScreenCheck::touchTargets(std::vector<std::string>& out) const {
    if (!m_phone) return;
    for (QWidget* root : roots())
        for (QWidget* w : root->findChildren<QWidget*>()) {
            if (!shown(w) || !w->isEnabled() || visiblePart(w).isEmpty() || underLayer(w) ||
                sizedByDesign(w))
                continue;
            if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QComboBox*>(w) &&
                !qobject_cast<QLineEdit*>(w))
                continue;
            // Either side under 44 is enough, so 70x30 is reported and 44x44 passes. The widget's
            // full size is measured, not its visible part. Fields and combo boxes are named with
            // an empty text.
            if (w->width() < 44 || w->height() < 44)
                out.push_back("touch: " + where(w) + " \"" +
                              plain(qobject_cast<QAbstractButton*>(w)
                                        ? static_cast<QAbstractButton*>(w)->text()
                                        : QString())
                                  .toStdString() +
                              "\" is " + size(w->rect()) + ", wants 44x44");
        }
}

// The order of the calls is the order of the lines. Just the contrast check reads the picture; the
// others read the live widgets, so the picture has to be taken before anything on screen changes.
std::vector<std::string> ScreenCheck::findings(const QImage& picture) const {
    std::vector<std::string> out;
    contrast(picture, out);
    cut(out);
    overlaps(out);
    outside(out);
    touchTargets(out);
    return out;
}

}  // namespace PlendraRoad
