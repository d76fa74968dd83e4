#pragma once

#include <QFont>

#include <memory>
#include <vector>

class QString;
class QTableWidgetItem;

namespace Dazorez {

// The columns of one table whose cells' widths may have changed since its last width pass: a
// LiveTableCell that is told of it notes its column whenever its text or font changes.
class ChangedColumns
{
public:
    void note(int column)
    {
        if (column < 0)
            return;
        if (column >= int(_Changed.size()))
            _Changed.resize(std::size_t(column) + 1, false);
        _Changed[std::size_t(column)] = true;
    }

    // True when the column changed since the last call for it.
    bool take(int column)
    {
        if (column < 0 || column >= int(_Changed.size()) || !_Changed[std::size_t(column)])
            return false;
        _Changed[std::size_t(column)] = false;
        return true;
    }

private:
    std::vector<bool> _Changed;
};

// The widths of table cells' texts in their fonts, for the width pass of a table that is rewritten
// every second. Each font's texts are measured once (the snapshots repeat the same few prices,
// volumes and times) and a LiveTableCell keeps its own width until its text or font changes.
// Widths equal InformationTableWidget::itemTextWidth. For the GUI thread.
class CellTextWidths
{
public:
    CellTextWidths();
    ~CellTextWidths();
    CellTextWidths(const CellTextWidths&) = delete;
    CellTextWidths& operator=(const CellTextWidths&) = delete;

    int of(const QTableWidgetItem* cell);

    // Forgets every width when the application's font changed since the last call: cells without
    // a font of their own follow it. Once before each width pass.
    void followApplicationFont();
    void clear();
    // Changes whenever the widths are forgotten: widths found before are to be measured again.
    unsigned generation() const { return _Generation; }

private:
    struct Font;
    int fontSlot(const QTableWidgetItem* cell);
    int measure(int font, const QString& text);

    std::vector<std::unique_ptr<Font>> _Fonts;
    QFont _Application;
    // Cells keep the generation their widths were measured in; a cleared memo starts a new one.
    unsigned _Generation;
};

} // namespace Dazorez
