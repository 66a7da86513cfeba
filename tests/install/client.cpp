// A C++20 program built against the installed libraries, each reached through its public
// headers: the hardware library's app-facing interface, the fixture framework, the cloud
// framework, its sign-in web view and the table extension. Run offscreen
// (QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <cstdio>
#include <string>

#include "Qorvane/Qor.h"
#include "Reorderkit/Reorderkit.h"
#include "Tarnwick/ARACrypt.h"
#include "WayfernWebViewController.h"
#include "Wayfernlink/JSONHelper.h"

int main(int argc, char** argv) {
    const std::string version = Qorvane::Qor::getVersionName();
    if (version.empty()) return 1;
    std::printf("c++ client: library version %s\n", version.c_str());

    // The fixture files' cipher is its own inverse.
    Tarnwick::ARACrypt cipher;
    const std::string text = "fixture";
    const std::string coded = cipher.transformString("", text);
    if (coded == text || Tarnwick::ARACrypt().transformString("", coded) != text) return 2;

    // A saved account value that does not exist reads as an empty object.
    if (!Wayfernlink::JSONHelper::openFileAndReadJSON("no-such-account-value").empty()) return 3;

    // The sign-in view's class as the library describes it (no page is loaded).
    const QString view = Wayfernlink::WayfernWebViewController::staticMetaObject.className();
    if (view != QStringLiteral("Wayfernlink::WayfernWebViewController")) return 6;

    QApplication application(argc, argv);
    QStandardItemModel rows(3, 1);
    QTableView table;
    table.setModel(&rows);
    Reorderkit::setDragable(&table, true);
    if (!Reorderkit::dragable(&table)) return 4;
    Reorderkit::setDragable(&table, false);
    if (Reorderkit::dragable(&table)) return 5;
    std::printf("c++ client: ok\n");
    return 0;
}
