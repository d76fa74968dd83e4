#include "view/dialogs/AddToPortfolioDialog.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "model/PortfolioOperation.h"
#include "vuz/events/ChangeEvents.h"

namespace Dazorez {

AddToPortfolioDialog::AddToPortfolioDialog(QWidget* parent)
    : PortfolioTradeDialog(parent, "AddToPortfolioDialog", PortfolioOperation::Buy)
{
    setWindowTitle(QString::fromUtf8("Kup do portfela"));
    okPushButton->setText(QString::fromUtf8("Kup"));
    subscribe<EvtShareListChanged>(&AddToPortfolioDialog::onInstrumentListChanged);
    subscribe<EvtNcShareListChanged>(&AddToPortfolioDialog::onInstrumentListChanged);
    subscribe<EvtFuturesListChanged>(&AddToPortfolioDialog::onInstrumentListChanged);
    subscribe<EvtEtfListChanged>(&AddToPortfolioDialog::onInstrumentListChanged);
    subscribe<EvtWatchListChanged>(&AddToPortfolioDialog::onInstrumentListChanged);
}

DataTablePtr AddToPortfolioDialog::shareListRows(const std::string&)
{
    const std::shared_ptr<QuotationDataServer> server = QuotationDataServer::instance();
    auto rows = std::make_shared<DataTable>();
    const auto append = [&rows](const DataTablePtr& list, const std::string& source, bool withTicker) {
        for (int i = 0; i < list->size(); ++i) {
            const DataRow& from = *list->row(i);
            DataRow& row = *rows->addRow();
            row["name"] = from["name"];
            row["ticker"] = withTicker ? from["ticker"] : std::string();
            row["source"] = source;
        }
    };
    for (const InstrumentKind& kind : InstrumentKind::all())
        if (kind.inPortfolios())
            append(kind.list(*server, false), kind.source(), kind.hasTicker());
    return rows;
}

void AddToPortfolioDialog::onInstrumentListChanged(Vuz::MessagePtr)
{
    updateShareList();
}

} // namespace Dazorez
