#include "EffectEditors/Views/EffectEditorViewController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "Controls/Views/TessaroSegmentedControl.h"
#include "Controls/Views/TessaroSliderView.h"
#include "EffectEditors/EffectEditorViewModel.h"
#include "EffectEditors/EffectParameterEditorViewModel.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Timeline/EffectColorViewModel.h"
#include "Timeline/EffectSpeedTimeViewModel.h"

namespace Plendra {

namespace {

QWidget* page(QWidget* parent, QVBoxLayout*& rows) {
    auto* w = new QWidget(parent);
    rows = new QVBoxLayout(w);
    rows->setContentsMargins(10, 10, 10, 10);
    return w;
}

QHBoxLayout* row(QVBoxLayout* rows, const QString& title) {
    auto* line = new QHBoxLayout;
    auto* label = new QLabel(title);
    label->setMinimumWidth(110);
    line->addWidget(label);
    rows->addLayout(line);
    return line;
}

}  // namespace

EffectEditorViewController::EffectEditorViewController(Models models, QWidget* parent)
    : QWidget(parent), m_models(models) {
    setObjectName(QStringLiteral("EffectEditorViewController"));
    auto* outer = new QVBoxLayout(this);
    backgroundView = new QWidget(this);
    backgroundView->setObjectName(QStringLiteral("backgroundView"));
    backgroundView->setStyleSheet(QStringLiteral("#backgroundView { background: white; }"));
    outer->addWidget(backgroundView);
    auto* layout = new QVBoxLayout(backgroundView);

    auto* bar = new QHBoxLayout;
    cancelButton = new QPushButton(QStringLiteral("Cancel"), backgroundView);
    toggleView = new TessaroSegmentedControl(
        {QStringLiteral("Colors"), QStringLiteral("Parameters"), QStringLiteral("Speed & Time")},
        backgroundView);
    toggleView->setMinimumSize(330, 30);
    favoriteButton = new QPushButton(QStringLiteral("Favorite"), backgroundView);
    saveButton = new QPushButton(QStringLiteral("Save"), backgroundView);
    bar->addWidget(cancelButton);
    bar->addWidget(toggleView, 1);
    bar->addWidget(favoriteButton);
    bar->addWidget(saveButton);
    layout->addLayout(bar);

    colorView = page(backgroundView, m_colorRows);
    parameterView = page(backgroundView, m_parameterRows);
    speedTimeView = page(backgroundView, m_speedTimeRows);
    for (auto* w : {colorView, parameterView, speedTimeView}) layout->addWidget(w, 1);

    connect(toggleView, &TessaroSegmentedControl::valueChanged, this,
            &EffectEditorViewController::toggleIndexChanged);
    connect(saveButton, &QPushButton::clicked, this,
            &EffectEditorViewController::saveButtonPressed);
    connect(cancelButton, &QPushButton::clicked, this,
            &EffectEditorViewController::cancelButtonPressed);
    connect(favoriteButton, &QPushButton::clicked, this,
            &EffectEditorViewController::favoriteButtonPressed);

    // Closures hold the panel weakly; the panel loaded last owns the engine's slot.
    QPointer<EffectEditorViewController> self(this);
    m_models.editor.showColorEditorView = [self] {
        if (!self) return;
        self->toggleView->setSelectedSegmentIndex(0);
        self->updateVisibleEditor();
    };
    m_models.engine.colorChangeHandler = [self] {
        if (self) self->favoriteButton->setEnabled(true);
    };
    m_models.colors.reloadColorCollectionViewClosure = [self] {
        if (self) self->reloadColorCells();
    };
    m_models.parameters.reloadCollectionViewClosure = [self] {
        if (self) self->reloadParameters();
    };
    m_models.speedTime.reloadCollectionView = [self] {
        if (self) self->reloadSpeedTime();
    };
    toggleView->setSelectedSegmentIndex(m_models.editor.indexViewIsShowing());
    reloadColorCells();
    reloadParameters();
    reloadSpeedTime();
    updateVisibleEditor();
}

EffectEditorViewController::~EffectEditorViewController() {
    m_models.engine.colorChangeHandler = nullptr;
    m_models.editor.showColorEditorView = nullptr;
    m_models.colors.reloadColorCollectionViewClosure = nullptr;
    m_models.parameters.reloadCollectionViewClosure = nullptr;
    m_models.speedTime.reloadCollectionView = nullptr;
}

void EffectEditorViewController::toggleIndexChanged() {
    m_models.editor.setIndexViewIsShowing(toggleView->selectedSegmentIndex());
    updateVisibleEditor();
}

void EffectEditorViewController::updateVisibleEditor() {
    const int shown = m_models.editor.indexViewIsShowing();
    colorView->setVisible(shown == 0);
    parameterView->setVisible(shown == 1);
    speedTimeView->setVisible(shown == 2);
}

void EffectEditorViewController::clear(QVBoxLayout* layout) {
    while (auto* item = layout->takeAt(0)) {
        if (auto* inner = item->layout()) {
            while (auto* child = inner->takeAt(0)) {
                if (child->widget()) child->widget()->deleteLater();
                delete child;
            }
        }
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
}

void EffectEditorViewController::reloadColorCells() {
    clear(m_colorRows);
    auto& colors = m_models.colors;
    auto* line = new QHBoxLayout;
    for (size_t i = 0; i < colors.colorCellViewModelList.size(); ++i) {
        const ColorMix& c = colors.colorCellViewModelList[i].colorMix;
        auto* cell = new QPushButton(colorView);
        cell->setObjectName(QStringLiteral("colorCell%1").arg(i));
        cell->setFixedSize(50, 50);
        cell->setStyleSheet(QStringLiteral("background: rgb(%1,%2,%3); border: 1px solid #333;")
                                .arg(int(c.red))
                                .arg(int(c.green))
                                .arg(int(c.blue)));
        line->addWidget(cell);
    }
    auto* add = new QPushButton(QStringLiteral("+"), colorView);
    add->setObjectName(QStringLiteral("addColorButton"));
    add->setFixedSize(50, 50);
    add->setEnabled(!colors.colorCellViewModelList.empty());
    connect(add, &QPushButton::clicked, this, [this] { m_models.colors.addColorCell(); });
    line->addWidget(add);
    line->addStretch(1);
    m_colorRows->addLayout(line);
    m_colorRows->addStretch(1);
}

void EffectEditorViewController::reloadParameters() {
    clear(m_parameterRows);
    auto& model = m_models.parameters;
    const auto names = model.parameterNames();
    for (size_t i = 0; i < names.size(); ++i) {
        auto* line =
            row(m_parameterRows, QString::fromLatin1(effectParameterText(names[i]).data(),
                                                     int(effectParameterText(names[i]).size())));
        const int64_t value = model.shownValue(i);
        const auto position = int64_t(i);
        QWidget* control = nullptr;
        switch (model.style(i)) {
            case ParameterStyle::percent: {
                auto* slider = new TessaroSliderView(parameterView);
                slider->setIsVertical(false);
                slider->setMaxValue(100);
                slider->setValue(double(value));
                connect(slider, &TessaroSliderView::sliderViewDidChangeValue, this,
                        [this, position](TessaroSliderView* s) {
                            m_models.parameters.updateParameter(position, int64_t(s->value()));
                        });
                line->addWidget(new QLabel(QString::fromStdString(model.shownText(i))));
                control = slider;
                break;
            }
            case ParameterStyle::choice: {
                auto* box = new QComboBox(parameterView);
                for (const auto& t : model.choiceTexts()) box->addItem(QString::fromStdString(t));
                box->setCurrentIndex(int(value));
                connect(box, &QComboBox::activated, this, [this, position](int r) {
                    m_models.parameters.updateParameter(position, r);
                });
                control = box;
                break;
            }
            case ParameterStyle::toggle: {
                auto* toggle = new QCheckBox(parameterView);
                toggle->setChecked(value == 1);
                connect(toggle, &QCheckBox::clicked, this, [this, position](bool on) {
                    m_models.parameters.updateParameter(position, on ? 1 : 0);
                });
                control = toggle;
                break;
            }
            case ParameterStyle::segments: {
                auto* segments =
                    new TessaroSegmentedControl({QStringLiteral("1"), QStringLiteral("2"),
                                                 QStringLiteral("3"), QStringLiteral("4")},
                                                parameterView);
                segments->setMinimumSize(200, 30);
                segments->setSelectedSegmentIndex(int(value));
                connect(segments, &TessaroSegmentedControl::valueChanged, this,
                        [this, position, segments] {
                            m_models.parameters.updateParameter(position,
                                                                segments->selectedSegmentIndex());
                        });
                control = segments;
                break;
            }
        }
        control->setObjectName(QStringLiteral("parameter%1").arg(i));
        line->addWidget(control, 1);
    }
    m_parameterRows->addStretch(1);
}

void EffectEditorViewController::reloadSpeedTime() {
    clear(m_speedTimeRows);
    auto& model = m_models.speedTime;
    for (size_t i = 0; i < model.currentProperties.size(); ++i) {
        const auto name = model.currentProperties[i];
        auto* line =
            row(m_speedTimeRows, name == EffectParameterName::Speed ? QStringLiteral("Speed")
                                                                    : QStringLiteral("Time"));
        if (name == EffectParameterName::Speed) {
            auto* slider = new TessaroSliderView(speedTimeView);
            slider->setObjectName(QStringLiteral("speedSlider"));
            slider->setIsVertical(false);
            slider->setMaxValue(100);
            if (m_models.engine.manager().currentEffect)
                slider->setValue(double(m_models.engine.manager().currentEffectParameterValue(
                    EffectParameterName::Speed)));
            connect(slider, &TessaroSliderView::sliderViewDidChangeValue, this,
                    [this](TessaroSliderView* s) {
                        m_models.speedTime.speedChanged(int64_t(s->value()));
                    });
            line->addWidget(slider, 1);
            continue;
        }
        if (i >= model.timePropertyValues.size()) continue;
        for (int f = 0; f < 4; ++f) {
            auto* field = new QSpinBox(speedTimeView);
            field->setObjectName(QStringLiteral("time%1_%2").arg(i).arg(f));
            field->setRange(0, int(timePropertyMaximum(TimeProperty(f))));
            field->setValue(int(model.timePropertyValues[i][size_t(f)]));
            connect(field, &QSpinBox::valueChanged, this, [this, i, f](int v) {
                auto& m = m_models.speedTime;
                m.cellIndexTapped = int64_t(i);
                m.timeProperty = TimeProperty(f);
                m.timePropertyValue = v;
                m.timePropertyValueChanged();
            });
            line->addWidget(field);
        }
    }
    m_speedTimeRows->addStretch(1);
}

void EffectEditorViewController::saveButtonPressed() { m_models.editor.save(); }

void EffectEditorViewController::cancelButtonPressed() { m_models.editor.cancel(); }

void EffectEditorViewController::favoriteButtonPressed() {
    if (m_models.editor.addToFavorites()) favoriteButton->setEnabled(false);
}

}  // namespace Plendra
