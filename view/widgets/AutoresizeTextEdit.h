#pragma once

#include <QTextEdit>

namespace Dazorez {

// A text edit as large as its document in the directions asked for, so that a table row holding
// one grows to the whole text instead of scrolling.
class AutoresizeTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    enum Direction { Width = 1, Height = 2 };

    explicit AutoresizeTextEdit(QWidget* parent = nullptr);
    ~AutoresizeTextEdit() override;

    // Bit 0 the width, bit 1 the height: those follow the document, the others the layout.
    void setAutoResize(int directions);
    QSize sizeHint() const override;

private:
    int documentWidth() const;
    int documentHeight() const;

    int m_fixedHeight = 0;
    int m_autoResize = 0;
    int m_fixedWidth = 0;
};

} // namespace Dazorez
