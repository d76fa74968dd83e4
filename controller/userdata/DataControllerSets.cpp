#include "controller/userdata/DataController.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "controller/userdata/UserDataXml.h"
#include "model/DataTable.h"
#include "platform/SystemMessageBox.h"
#include "utilities/LogManager.h"

#include <algorithm>

namespace Dazorez {

using namespace UserDataXml;

int DataController::writeSets(Writer& out)
{
    const DataTablePtr sets = _Server.getSets();
    out.start("Sets");
    out.attribute("number", sets->size());
    int total = 0;
    for (int i = 0; i < sets->size(); ++i)
        total += writeSetStocks(out, (*sets->row(i))["name"]);
    out.end();
    return total;
}

int DataController::writeSetStocks(Writer& out, const std::string& setName)
{
    out.start("Set");
    out.attribute("name", _Server.setDisplayNameByName(setName));
    const DataTablePtr members = _Server.getSetContent(setName);
    out.start("Stocks");
    out.attribute("number", members->size());
    for (int i = 0; i < members->size(); ++i) {
        const DataRow& row = *members->row(i);
        out.start("Stock");
        out.attribute("stock_name", row["name"]);
        out.attribute("stock_ticker", row["ticker"]);
        out.attribute("stock_type", row["source"]);
        out.end();
    }
    out.end();
    out.end();
    return members->size();
}

void DataController::importSets(const QDomElement& section, int progressStart, int progressEnd, int progressTotal)
{
    const int announcedSets = integerAttribute(section, "number");
    // Each set's share of the window; without a usable count the whole window goes to each.
    const int share = announcedSets > 0 ? (progressEnd - progressStart) / announcedSets : progressEnd - progressStart;
    int setIndex = 0;
    for (QDomElement set = section.firstChildElement("Set"); !set.isNull(); set = set.nextSiblingElement("Set")) {
        const std::string displayName = attribute(set, "name");
        const std::string setName = _Server.setNameByDisplayName(displayName);
        if (setName.empty()) {
            skipEntry("Skip import: set \"" + displayName + "\" does not exist");
            ++setIndex;
            continue;
        }
        const std::string setId = _Server.setIdByName(setName);
        const QDomElement stocks = set.firstChildElement("Stocks");
        if (!stocks.isNull()) {
            const int announced = integerAttribute(stocks, "number");
            const int setStart = std::min(progressEnd, progressStart + share * setIndex);
            int found = 0;
            for (QDomElement stock = stocks.firstChildElement("Stock"); !stock.isNull();
                 stock = stock.nextSiblingElement("Stock")) {
                const std::string name = attribute(stock, "stock_name");
                const std::string ticker = attribute(stock, "stock_ticker");
                const std::string source = attribute(stock, "stock_type");
                const std::string instrumentId = _Server.getInstrumentId(name, ticker, source, true);
                if (instrumentId.empty()) {
                    SystemMessageBox::instance()->critical("Nie odnaleziono spółki: \"" + name
                                                           + "\" w bazie danych. Nie może ona zostać dodana do koszyka.");
                    skipEntry("Skip import: " + name + " to set: " + displayName);
                    continue;
                }
                const DataTablePtr present = _Server.query(
                    __LINE__, "SELECT * FROM shares_in_set WHERE idSharesSet = ? AND idShare = ? AND source = ?;",
                    {setId, instrumentId, source});
                if (present->size() == 0)
                    _Server.query(__LINE__,
                                  "INSERT INTO shares_in_set( idSharesSet, idShare, source ) VALUES( ?, ?, ? )",
                                  {setId, instrumentId, source});
                ++found;
                postSectionProgress(setStart, std::min(progressEnd, setStart + share), progressTotal,
                                    announced > 0 ? static_cast<double>(found) / announced : 1.0);
            }
        }
        ++setIndex;
        _Server.publishSetContentChanged(setName);
    }
}

void DataController::clearSet(const std::string& setName)
{
    _Server.clearSet(setName);
}

} // namespace Dazorez
