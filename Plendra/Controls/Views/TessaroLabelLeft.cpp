/*
 * Wraps escaped text in an HTML paragraph that carries the indent.
 */
#include "Controls/Views/TessaroLabelLeft.h"

namespace Plendra {

void TessaroLabelLeft::setAttributedString(const QString& text) {
    m_text = text;
    m_shownIndent = m_indent;
    setTextFormat(Qt::RichText);
    // The text is substituted last, so a %1 inside it stays as typed.
    setText(text.isEmpty() ? QString()
                           : QStringLiteral("<p style=\"text-indent:%1px; margin:0\">%2</p>")
                                 .arg(m_indent)
                                 .arg(text.toHtmlEscaped()));
    update();
}

}  // namespace Plendra
