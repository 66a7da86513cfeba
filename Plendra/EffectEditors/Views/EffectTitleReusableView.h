#pragma once

#include <QWidget>

class QLabel;

namespace Plendra {

// The header above a section of the phone's effect chooser ("SectionHeader").
class EffectTitleReusableView : public QWidget {
public:
    static constexpr const char* reuseIdentifier = "SectionHeader";

    explicit EffectTitleReusableView(QWidget* parent = nullptr);

    QLabel* headerTitle;
};

}  // namespace Plendra
