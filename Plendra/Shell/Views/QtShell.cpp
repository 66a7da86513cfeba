#include "Shell/Views/QtShell.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QMetaObject>
#include <QStyle>
#include <QStyleFactory>
#include <memory>
#include <mutex>

#include "Ground/LocalizedTexts.h"
#include "Platform/DispatchQueue.h"

namespace Plendra {

namespace {

// Whether work may still be posted to the application object; never freed, as workers may
// post during the exit.
struct Posting {
    std::mutex mutex;
    bool open = false;
};

Posting& posting() {
    static auto* state = new Posting();
    return *state;
}

}  // namespace

void QtShell::installMainExecutor() {
    {
        std::lock_guard lock(posting().mutex);
        posting().open = true;
    }
    Platform::DispatchQueue::setMainExecutor([](Platform::DispatchQueue::Work work) {
        // Held while posting, which never waits: the close waits for a post under way.
        std::lock_guard lock(posting().mutex);
        if (!posting().open) return;
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
    });
}

void QtShell::closeMainExecutor() {
    std::lock_guard lock(posting().mutex);
    posting().open = false;
}

void QtShell::installTranslator() {
    setTextTranslator([](const char* key, const char*) {
        return QCoreApplication::translate("Plendra", key).toStdString();
    });
}

void QtShell::useLightPalette() {
    // Fusion's own palette is the light one, whichever style and theme the desktop has.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    if (fusion) QApplication::setPalette(fusion->standardPalette());
}

void QtShell::useAppFonts(const QString& resources) {
    const QString file = resources + QStringLiteral("/fonts.conf");
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE") && QFile::exists(file))
        qputenv("FONTCONFIG_FILE", file.toLocal8Bit());
}

void QtShell::useOnScreenKeyboard(bool phone) {
    if (!phone || !qEnvironmentVariableIsEmpty("QT_IM_MODULE")) return;
    const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           QStringLiteral("/platforminputcontexts/libqtvirtualkeyboardplugin.so");
    if (QFile::exists(plugin)) qputenv("QT_IM_MODULE", "qtvirtualkeyboard");
}

}  // namespace Plendra
