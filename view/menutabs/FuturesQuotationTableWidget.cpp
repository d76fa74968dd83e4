#include "view/menutabs/FuturesQuotationTableWidget.h"

#include "controller/InstrumentKind.h"
#include "view/menutabs/QuotationTableFill.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>

#include <QAction>
#include <QMenu>
#include <QSignalMapper>

namespace Dazorez {

using namespace QuotationTables;

FuturesQuotationTableWidget::FuturesQuotationTableWidget(QWidget* parent)
    : QTableWidget(parent), _PlotIcon("data/images/plot_icon.png")
{
    setMouseTracking(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &FuturesQuotationTableWidget::quotationTableContextMenu);

    _Menu = createInstrumentMenu(this, TechnicalAnalysisPart, _PlotIcon, [this] {
        return MenuInstrument{_SelectedName, std::string(), InstrumentKind::of(InstrumentKind::Futures).source()};
    });
    connect(_Menu.technicalAnalysis, &QAction::triggered, this, &FuturesQuotationTableWidget::goToTechnicalAnalysis);
}

FuturesQuotationTableWidget::~FuturesQuotationTableWidget() = default;

void FuturesQuotationTableWidget::fillTable(DataTablePtr table)
{
    if (!table || table->size() == 0)
        return;
    _TableData = table;
    // Futures trade from 08:45, so yesterday's figures stop being current earlier than indices'.
    fillIntradayTable(*this, *table, {true, boost::posix_time::time_duration(8, 45, 0), true, true}, _PlotIcon);
}

void FuturesQuotationTableWidget::filterTable(const QString& text)
{
    filterRows(*this, [this, &text](int row) { return cellText(*this, row, 1).startsWith(text, Qt::CaseInsensitive); });
}

void FuturesQuotationTableWidget::goToTechnicalAnalysis(bool)
{
    emit plotIconClicked(_SelectedName, std::string(), InstrumentKind::of(InstrumentKind::Futures).source());
}

void FuturesQuotationTableWidget::keyPressEvent(QKeyEvent* event)
{
    if (movesInTable(*event)) {
        noteUserActivity();
        if (!moveRowByKey(*this, *event))
            QTableWidget::keyPressEvent(event);
    } else {
        passKeyToParent(*this, event);
    }
}

void FuturesQuotationTableWidget::mouseMoveEvent(QMouseEvent*)
{
    noteUserActivity();
}

} // namespace Dazorez
