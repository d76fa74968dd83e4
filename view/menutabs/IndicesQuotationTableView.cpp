#include "view/menutabs/IndicesQuotationTableView.h"

#include "controller/InstrumentKind.h"
#include "view/menutabs/QuotationTableFill.h"
#include "view/widgets/LazyFileIcon.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>

#include <QAction>
#include <QMenu>
#include <QSignalMapper>

using namespace Dazorez::QuotationTables;

IndicesQuotationTableView::IndicesQuotationTableView(QWidget* parent)
    : QTableWidget(parent), _PlotIcon(Dazorez::lazyFileIcon("data/images/plot_icon.png"))
{
    setMouseTracking(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &IndicesQuotationTableView::quotationTableContextMenu);

    _AddToWatchAction = new QAction(Dazorez::lazyFileIcon("data/images/add_to_watchlist_icon.png"), QString(), this);
    connect(_AddToWatchAction, &QAction::triggered, this, &IndicesQuotationTableView::addToWatch);
    _RemoveFromWatchAction = new QAction(Dazorez::lazyFileIcon("data/images/remove_from_watchlist_icon.png"), QString(), this);
    connect(_RemoveFromWatchAction, &QAction::triggered, this, &IndicesQuotationTableView::removeFromWatch);
    _TechnicalAnalysisAction = new QAction(_PlotIcon, QString(), this);
    connect(_TechnicalAnalysisAction, &QAction::triggered, this, &IndicesQuotationTableView::goToTechnicalAnalysis);
    _AddToSetMenu = new QMenu(this);
    _AddToSetMenu->setIcon(Dazorez::lazyFileIcon("data/images/add_to_set_icon.png"));
    _AddToSetMapper = new QSignalMapper(this);
    connect(_AddToSetMapper, &QSignalMapper::mappedString, this, &IndicesQuotationTableView::addToSet);
    _RemoveFromSetMenu = new QMenu(this);
    _RemoveFromSetMenu->setIcon(Dazorez::lazyFileIcon("data/images/remove_from_set_icon.png"));
    _RemoveFromSetMapper = new QSignalMapper(this);
    connect(_RemoveFromSetMapper, &QSignalMapper::mappedString, this, &IndicesQuotationTableView::removeFromSet);
}

IndicesQuotationTableView::~IndicesQuotationTableView() = default;

void IndicesQuotationTableView::fillTable(DataTablePtr table, bool showPlotIcon)
{
    _ShowPlotIcon = showPlotIcon;
    if (!table || table->size() == 0)
        return;
    _TableData = table;
    fillIntradayTable(*this, *table, {showPlotIcon, boost::posix_time::hours(9), false, false}, _PlotIcon);
}

void IndicesQuotationTableView::filterTable(const QString& text)
{
    const int nameColumn = _ShowPlotIcon ? 1 : 0;
    filterRows(*this, [this, &text, nameColumn](int row) {
        return cellText(*this, row, nameColumn).startsWith(text, Qt::CaseInsensitive);
    });
}

void IndicesQuotationTableView::goToTechnicalAnalysis(bool)
{
    using Dazorez::InstrumentKind;
    emit plotIconClicked(_SelectedName, std::string(), InstrumentKind::of(InstrumentKind::Indices).source());
}

void IndicesQuotationTableView::keyPressEvent(QKeyEvent* event)
{
    passKeyToParent(*this, event);
}

void IndicesQuotationTableView::mouseMoveEvent(QMouseEvent*)
{
    noteUserActivity();
}
