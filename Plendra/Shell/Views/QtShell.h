#pragma once

#include <QString>

namespace Plendra {

// The Qt side of the app's process-wide seams.
class QtShell {
public:
    // The platform's main queue runs its work as queued calls on the Qt event loop.
    static void installMainExecutor();
    // Ends the posting before the application object goes: workers still running then post
    // nothing, and none is posting once this returns.
    static void closeMainExecutor();
    // Texts come from QCoreApplication::translate in the context "Plendra".
    static void installTranslator();
    // The screens are drawn white with dark texts, as made: the application's palette is the
    // light one, so a desktop's dark theme never puts its light texts on the app's white.
    static void useLightPalette();
    // Points fontconfig at the app's file (HelveticaNeue served by DejaVu Sans)
    // unless the user set one; call before the application object exists.
    static void useAppFonts(const QString& resources);
    // On the phone layout Qt's on-screen keyboard is the input method, as on a phone, unless
    // the user chose one or it is not installed; call before the application object exists.
    static void useOnScreenKeyboard(bool phone);
};

}  // namespace Plendra
