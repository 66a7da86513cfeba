#include "Presentation/Views/PlainTextLabels.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include "Presentation/Views/AlertHelper.h"
#include "ViewsApp.h"
#include "support/ScopedTempFolder.h"

using namespace Plendra;

namespace {

// A label of the same text that can only be plain: what a name must look like.
QSize plainSize(const QString& text) {
    QLabel plain;
    plain.setTextFormat(Qt::PlainText);
    plain.setText(text);
    return plain.sizeHint();
}

}  // namespace

// Names from the cloud, a project file or a device that read like markup show as written, and
// an image one names is not read (a large picture here; a device file would never end).
TEST(PlainTextLabels, NamesThatLookLikeMarkupShowAsWrittenAndReadNoFile) {
    PresentationViewsTest::application();
    PlainTextLabels::install();
    ScopedTempFolder folder("plain-labels");
    const QString picture = QString::fromStdString(folder.file("big.png"));
    ASSERT_TRUE(QImage(400, 300, QImage::Format_RGB32).save(picture));
    const QString names[] = {QStringLiteral("<b>Sc\u00e8ne</b>"),
                             QStringLiteral("<img src=\"%1\">").arg(picture),
                             QStringLiteral("<h1>Stage</h1> left"),
                             QStringLiteral("<table><tr><td>a</td><td>b</td></tr></table>")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* label = new QLabel(&window);
        label->setText(name);
        layout->addWidget(label);
        window.show();
        EXPECT_EQ(label->sizeHint(), plainSize(name));
        // A name set once the window shows is plain too.
        label->setText(name + QStringLiteral(" 2"));
        EXPECT_EQ(label->sizeHint(), plainSize(name + QStringLiteral(" 2")));
        // So is a name in an alert's text.
        QMessageBox* box = AlertHelper::show(&window, name, name, QStringLiteral("OK"));
        for (const char* part : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
            auto* text = box->findChild<QLabel*>(QString::fromLatin1(part));
            ASSERT_NE(text, nullptr) << part;
            EXPECT_EQ(text->text(), name);
            EXPECT_LT(text->sizeHint().height(), 100) << part;
        }
        box->close();
    }
    // A label that asks for rich text keeps it (the play time's lighter middle part).
    QLabel rich;
    rich.setTextFormat(Qt::RichText);
    rich.setText(QStringLiteral("<b>12</b> 00"));
    rich.show();
    EXPECT_NE(rich.sizeHint(), plainSize(rich.text()));
}
