#include "view/widgets/PortfolioTableView.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "utilities/NumberText.h"
#include "view/menutabs/PortfolioWindowHooks.h"
#include "view/widgets/LazyFileIcon.h"
#include "view/widgets/NumberTableItem.h"

#include <QHeaderView>
#include <QIcon>
#include <QMenu>

namespace Dazorez {

namespace {

// The summary columns shown, in the view's order, with their headers and how they are written.
enum class Format { Text, Money, Percent, Units };
struct Column
{
    const char* key;
    const char* header;
    Format format;
};
const Column Columns[] = {
    {"name", "Nazwa", Format::Text},
    {"ticker", "Ticker", Format::Text},
    {"day_change", "Zmiana dzienna", Format::Percent},
    {"current_price", "Kurs", Format::Money},
    {"curr_worth", "Wartość bieżąca", Format::Money},
    {"worth", "Wartość zakupu", Format::Money},
    {"amount", "Ilość", Format::Units},
    {"average_price", "Średnia cena", Format::Money},
    {"commission", "Prowizja", Format::Money},
    {"sell_commission", "Prowizja sprzedaży", Format::Money},
    {"net_profit", "Zysk", Format::Money},
    {"tax", "Podatek", Format::Money},
    {"invest_time", "Czas inwestycji", Format::Units},
};

QTableWidgetItem* makeItem(const std::string& value, Format format)
{
    const QString text = QString::fromStdString(value);
    if (format == Format::Text)
        return new QTableWidgetItem(text);
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok)
        return new NumberTableItem(text, 0.0);
    switch (format) {
    case Format::Money:
        return new NumberTableItem(shownNumberText(twoDecimals(number)), number);
    case Format::Percent:
        return new NumberTableItem(shownNumberText(twoDecimals(number)) + "%", number);
    default:
        return new NumberTableItem(shownWholeNumber(static_cast<long long>(number)), number);
    }
}

const int SourceRole = Qt::UserRole + 1;

} // namespace

PortfolioTableView::PortfolioTableView(QWidget* parent) : QTableWidget(parent)
{
    setMouseTracking(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    _ContextMenu = new QMenu(this);
    _AddToWatch = _ContextMenu->addAction(lazyFileIcon("data/images/add_to_watchlist_icon.png"),
                                          QString::fromUtf8("Dodaj do listy obserwowanych"));
    _RemoveFromWatch = _ContextMenu->addAction(lazyFileIcon("data/images/remove_from_watchlist_icon.png"),
                                               QString::fromUtf8("Usuń z listy obserwowanych"));
    _ContextMenu->addSeparator();
    _MoveToPortfolio = _ContextMenu->addAction(lazyFileIcon("data/images/move_to_portfolio_icon.png"),
                                               QString::fromUtf8("Przenieś do innego portfela"));
    _ContextMenu->addSeparator();
    _Plot = _ContextMenu->addAction(lazyFileIcon("data/images/plot_icon.png"), QString::fromUtf8("Pokaż wykres"));
    _Information = _ContextMenu->addAction(lazyFileIcon("data/images/information_icon.png"),
                                           QString::fromUtf8("Pokaż informacje"));
    connect(this, &QWidget::customContextMenuRequested, this, &PortfolioTableView::showContextMenu);
    connect(_AddToWatch, &QAction::triggered, this, &PortfolioTableView::addToWatch);
    connect(_RemoveFromWatch, &QAction::triggered, this, &PortfolioTableView::removeFromWatch);
    connect(_MoveToPortfolio, &QAction::triggered, this, &PortfolioTableView::moveToPortfolio);
    connect(_Plot, &QAction::triggered, this, &PortfolioTableView::plot);
    connect(_Information, &QAction::triggered, this, &PortfolioTableView::information);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    setSortingEnabled(true);
}

void PortfolioTableView::setPositions(const DataTablePtr& positions)
{
    const bool sorting = isSortingEnabled();
    // Rows must stay where they are put while they are filled.
    setSortingEnabled(false);
    clearContents();
    const int columns = static_cast<int>(sizeof(Columns) / sizeof(Columns[0]));
    if (columnCount() != columns) {
        setColumnCount(columns);
        // Inserting the columns moved the indicator set before there were any.
        horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    }
    QStringList headers;
    for (const Column& column : Columns)
        headers << QString::fromUtf8(column.header);
    setHorizontalHeaderLabels(headers);
    setRowCount(positions->size());
    for (int r = 0; r < positions->size(); ++r) {
        const DataRow& row = *positions->row(r);
        for (int c = 0; c < columns; ++c) {
            QTableWidgetItem* item = makeItem(row[Columns[c].key], Columns[c].format);
            if (c == 0)
                item->setData(SourceRole, QString::fromStdString(row["source"]));
            setItem(r, c, item);
        }
    }
    setSortingEnabled(sorting);
    // Wide enough for the headers and the figures.
    resizeColumnsToContents();
}

std::string PortfolioTableView::nameAt(int row) const
{
    const QTableWidgetItem* cell = item(row, 0);
    return cell ? cell->text().toStdString() : std::string();
}

std::string PortfolioTableView::tickerAt(int row) const
{
    const QTableWidgetItem* cell = item(row, 1);
    return cell ? cell->text().toStdString() : std::string();
}

std::string PortfolioTableView::sourceAt(int row) const
{
    const QTableWidgetItem* cell = item(row, 0);
    return cell ? cell->data(SourceRole).toString().toStdString() : std::string();
}

void PortfolioTableView::showContextMenu(const QPoint& position)
{
    _MenuRow = rowAt(position.y());
    if (_MenuRow < 0)
        return;
    _ContextMenu->popup(viewport()->mapToGlobal(position));
}

void PortfolioTableView::addToWatch()
{
    if (_MenuRow >= 0)
        QuotationDataServer::instance()->addToWatchList(nameAt(_MenuRow), tickerAt(_MenuRow), sourceAt(_MenuRow));
}

void PortfolioTableView::removeFromWatch()
{
    if (_MenuRow >= 0)
        QuotationDataServer::instance()->removeFromWatchList(nameAt(_MenuRow), tickerAt(_MenuRow), sourceAt(_MenuRow));
}

void PortfolioTableView::moveToPortfolio()
{
    if (_MenuRow < 0)
        return;
    const PortfolioWindowHooks& hooks = portfolioWindowHooks();
    if (hooks.setInstrumentToMove)
        hooks.setInstrumentToMove(nameAt(_MenuRow), tickerAt(_MenuRow), sourceAt(_MenuRow));
    if (hooks.moveToPortfolio)
        hooks.moveToPortfolio();
}

void PortfolioTableView::plot()
{
    if (_MenuRow >= 0)
        emit plotIconClicked(nameAt(_MenuRow), tickerAt(_MenuRow), sourceAt(_MenuRow));
}

void PortfolioTableView::information()
{
    if (_MenuRow >= 0)
        emit goToInformationClicked(nameAt(_MenuRow), sourceAt(_MenuRow));
}

} // namespace Dazorez
