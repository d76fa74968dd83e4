#pragma once

#include <QColor>
#include <QString>
#include <QTableWidgetItem>
#include <QVariant>
#include <QVector>

#include <memory>

class QTableWidget;

namespace Dazorez {

class CellTextWidths;
class ChangedColumns;

// A cell of the broker tables that the quotation snapshots rewrite every second. Its text, its
// colours and the value it was last given under the table's value role are kept by the cell
// itself. A batch of snapshots writes them quietly and tells the view once, for the whole block
// of cells it wrote (tellView): with button widgets in the table, every single change notice costs
// the view a lookup of its editors, and a batch changes hundreds of cells. The value role is never
// shown and is never announced. The cell also remembers the width of its text until the text or
// the font changes, so the width pass does not lay out every text again.
class LiveTableCell : public QTableWidgetItem
{
public:
    static constexpr int CellType = QTableWidgetItem::UserType + 1;

    explicit LiveTableCell(int valueRole);

    QVariant data(int role) const override;
    void setData(int role, const QVariant& value) override;
    QTableWidgetItem* clone() const override;

    // What the value role holds.
    const QVariant& value() const { return _Value; }

    // Each true when it changed the cell; the view is not told.
    bool setTextQuietly(const QString& text);
    bool setBackgroundQuietly(const QColor& colour);
    bool setForegroundQuietly(const QColor& colour);

    // What the writer made the shown text from besides the value (the shortfall beside a quantity,
    // the percentage beside a result), kept so that a writer whose inputs did not change can tell
    // that the text would come out the same without making it. Forgotten whenever the text or the
    // value is given through setData, as other writers give them; a quiet write leaves it to its
    // writer. Compared bit for bit.
    bool madeFrom(double detail) const;
    void setMadeFrom(double detail);

    // Gives the cell a plain background of the colour unless it has it already; the view is told.
    void paintBackground(const QColor& colour);
    int fontWeight() const;

    // From now on the cell notes its column in changes whenever its text or font changes (so its
    // width may have changed).
    void noteWidthChangesIn(std::shared_ptr<ChangedColumns> changes, int column);

    // Tells the table's view and the model's other listeners that the cells of the rows and
    // columns given (inclusive) may have changed: in the roles given, or in any role when none is.
    static void tellView(QTableWidget* table, int firstRow, int lastRow, int firstColumn, int lastColumn,
                         const QVector<int>& roles = QVector<int>());

    // Tells the view what a quiet write changed in this cell alone, for a table that tells cell by
    // cell: the roles name the change, so the view's other listeners need not look at the rest.
    // Row and column as the caller knows them, or -1 to look them up.
    void tellView(const QVector<int>& roles, int row = -1, int column = -1);

    static const QVector<int> TextRoles;
    static const QVector<int> BackgroundRoles;
    static const QVector<int> TextAndBackgroundRoles;

private:
    friend class CellTextWidths;

    void announce(int role);
    void widthChanged();

    // A background or text colour: a plain colour by its number, anything else (a gradient, no
    // brush) as given.
    struct Colour
    {
        QVariant brush() const;
        // True when it changed.
        bool set(const QVariant& value);
        bool set(QRgb colour);

        bool plain = false;
        QRgb rgba = 0;
        QVariant other;
    };

    int _ValueRole;
    QVariant _Value;
    bool _HasDetail = false;
    double _Detail = 0.0;
    QVariant _Display;
    // The display value as text, for quick comparisons and the width memo.
    QString _Text;
    Colour _Background;
    Colour _Foreground;
    // -1 while the cell has no font of its own and follows the table's.
    int _Weight = -1;
    // Kept by CellTextWidths: the width of the text, and which of its fonts it was measured in.
    int _Width = -1;
    int _Font = -1;
    unsigned _Generation = 0;
    std::shared_ptr<ChangedColumns> _WidthChanges;
    int _Column = -1;
};

} // namespace Dazorez
