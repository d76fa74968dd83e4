#pragma once

#include <QFont>

#include <memory>
#include <vector>

class QString;
class QTableWidgetItem;

namespace Dazorez {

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
