#include "Shell/Views/ShellMain.h"
#ifdef PLENDRA_WEB_SIGN_IN
#include "Projects/Views/ProjectViewController.h"
#include "WayfernWebViewController.h"
#endif

int main(int argc, char** argv) {
#ifdef PLENDRA_WEB_SIGN_IN
    // Only the program carries the web engine, for the cloud sign-in page.
    Plendra::ProjectViewController::defaultSignInView = [](QWidget* container) -> QWidget* {
        return new Wayfernlink::WayfernWebViewController(container);
    };
#endif
    return Plendra::runPlendra(argc, argv,
                               {PLENDRA_VERSION, PLENDRA_BUILD, PLENDRA_DEFAULT_RESOURCES});
}
