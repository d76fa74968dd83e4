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

    _Menu = Dazorez::createInstrumentMenu(this, Dazorez::TechnicalAnalysisPart, _PlotIcon, [this] {
        using Dazorez::InstrumentKind;
        return Dazorez::MenuInstrument{_SelectedName, std::string(), InstrumentKind::of(InstrumentKind::Indices).source()};
    });
    connect(_Menu.technicalAnalysis, &QAction::triggered, this, &IndicesQuotationTableView::goToTechnicalAnalysis);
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
    if (movesInTable(*event)) {
        noteUserActivity();
        if (!moveRowByKey(*this, *event))
            QTableWidget::keyPressEvent(event);
    } else {
        passKeyToParent(*this, event);
    }
}

void IndicesQuotationTableView::mouseMoveEvent(QMouseEvent*)
{
    noteUserActivity();
}
