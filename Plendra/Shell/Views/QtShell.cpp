#include "Shell/Views/QtShell.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QMetaObject>

#include "Ground/LocalizedTexts.h"
#include "Platform/DispatchQueue.h"

namespace Plendra {

void QtShell::installMainExecutor() {
    Platform::DispatchQueue::setMainExecutor([](Platform::DispatchQueue::Work work) {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
    });
}

void QtShell::installTranslator() {
    setTextTranslator([](const char* key, const char*) {
        return QCoreApplication::translate("Plendra", key).toStdString();
    });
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
