#include "view/widgets/AutoresizeTextEdit.h"

#include <QScrollBar>
#include <QTextDocument>

#include <cmath>

namespace Dazorez {

AutoresizeTextEdit::AutoresizeTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
}

AutoresizeTextEdit::~AutoresizeTextEdit() = default;

int AutoresizeTextEdit::documentWidth() const
{
    return static_cast<int>(std::ceil(document()->size().width())) + width() - viewport()->width();
}

int AutoresizeTextEdit::documentHeight() const
{
    return static_cast<int>(std::ceil(document()->size().height())) + height() - viewport()->height();
}

void AutoresizeTextEdit::setAutoResize(int directions)
{
    if (directions & Width)
        m_fixedWidth = documentWidth();
    if (directions & Height)
        m_fixedHeight = documentHeight();
    m_autoResize = directions;
    setSizePolicy((directions & Width) ? QSizePolicy::Fixed : QSizePolicy::Preferred,
                  (directions & Height) ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    updateGeometry();
}

QSize AutoresizeTextEdit::sizeHint() const
{
    QSize hint = QTextEdit::sizeHint();
    if (m_autoResize & Width)
        hint.setWidth(documentWidth());
    if (m_autoResize & Height)
        hint.setHeight(documentHeight());
    return hint;
}

} // namespace Dazorez
