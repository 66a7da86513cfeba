// The sign-in web view as a module the program loads when the page is first asked for: the web
// engine's libraries, their start-up and their memory stay out of every start that never
// signs in.
#include <QtGlobal>

#include "WayfernWebViewController.h"

extern "C" Q_DECL_EXPORT QWidget* wayfernlinkMakeSignInView(QWidget* parent) {
    return new Wayfernlink::WayfernWebViewController(parent);
}
