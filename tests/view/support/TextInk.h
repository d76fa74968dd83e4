#pragma once

#include <QColor>

class QAbstractItemView;
class QFont;
class QImage;
class QModelIndex;
class QRect;
class QString;

namespace Dazorez::Testing {

// The ink of a line of text in a picture, told apart from its background and from anything else
// drawn over it (a focus frame, an icon): a pixel is text where it lies on the way from the
// background's colour to the text's, at least half-way; it is something else where its colour lies
// off that way.
struct TextInk
{
    int textRows = 0; // rows holding text ink
    int crossedRows = 0; // rows where something else runs through the text's columns beside its ink
};

// The ink in the area of the picture, for text of the colour on the background.
TextInk textInkIn(const QImage& image, const QRect& area, QColor text, QColor background);

// The rows the text's ink covers when it is drawn in the font with room all round.
int unclippedTextRows(const QFont& font, const QString& text, QColor colour, QColor background);

// The cell made current and its row selected in a view that has the keyboard's focus (reached by
// the tab key, so that styles draw their focus frame), as the viewport shows it: the text's ink in
// that cell, in the view's colours for a selected row.
TextInk selectedCellInk(QAbstractItemView& view, const QModelIndex& cell);

} // namespace Dazorez::Testing
