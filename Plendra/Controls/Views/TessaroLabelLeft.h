#pragma once

#include "Controls/Views/TessaroLabel.h"

namespace Plendra {

// A label whose first line is indented; the indent is taken when the text is
// set through attributedString.
class TessaroLabelLeft : public TessaroLabel {
    Q_OBJECT
    Q_PROPERTY(double leftIndent READ leftIndent WRITE setLeftIndent)
    Q_PROPERTY(QString attributedString READ attributedString WRITE setAttributedString)
public:
    using TessaroLabel::TessaroLabel;
    void setLeftIndent(double v) { m_indent = v, update(); }
    double leftIndent() const { return m_indent; }
    QString attributedString() const { return m_text; }
    void setAttributedString(const QString& text);
    // The indent the shown text carries.
    double shownIndent() const { return m_shownIndent; }

private:
    double m_indent = 7;
    double m_shownIndent = 0;
    QString m_text;
};

}  // namespace Plendra
