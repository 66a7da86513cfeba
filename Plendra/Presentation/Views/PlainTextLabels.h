#pragma once

#include <QObject>

namespace Plendra {

// Labels show their text as written. Names come from files, the cloud and devices on the
// network, and a label left to guess would take one that starts like a tag for rich text:
// shown styled, and an image it names read from the disk whole (a device file never ends).
// A label that is to be rich says so, and shows no outside text unescaped.
class PlainTextLabels : public QObject {
public:
    // Once per application, before its first window; later calls change nothing.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace Plendra
