// The downloads of instrument lists, current quotations and corporate-action information: one GET
// each, then the caption and the change event, all only once the reply has been stored.

#include "network/DataDownloader.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "utilities/LogManager.h"

namespace Dazorez {

namespace {

const char* const ApiPath = "/dazorez/service/api/";
// The services decide what a "since" reply holds; the stores keep only newer quotations.
const char* const SinceQuery = "?date=2010-01-01&time=12:00:00";

} // namespace

struct DataDownloader::ListDownload
{
    const char* file;    // below ApiPath, with its query when it has one
    const char* caption;
    const char* tag;     // of the failure message
    int once;            // OnceDownload index, or -1
    void (QuotationDataServer::*publish)();
};

void DataDownloader::logDownloadError(const std::string& tag, const std::string& text)
{
    logMasked("!!!ERROR (" + tag + "): " + text, true);
}

void DataDownloader::runDownload(const ListDownload& download)
{
    QuotationDataServer& database = *_Services.database;
    runDownload([this, &download] { return appendQuery(std::string(ApiPath) + download.file, identificationQuery()); },
                download.caption, download.tag, download.once >= 0 ? &_DoneOnce[download.once] : nullptr,
                [&database, &download] { (database.*download.publish)(); });
}

void DataDownloader::runDownload(const std::function<std::string()>& makePath, const std::string& caption,
                                 const std::string& tag, std::atomic<bool>* doneOnce,
                                 const std::function<void()>& publish)
{
    if (doneOnce && doneOnce->load())
        return;
    try {
        // Built here, so that a value the services' encoding cannot hold fails this download only.
        const std::string path = makePath();
        // A cancelled or stopped download completed nothing: no caption, no event, no flag.
        if (!httpsGet(path, std::string()))
            return;
        setLastCaption(caption);
        LogManager::instance()->addEntry(caption, LogManager::UpdateEntry);
        publish();
        if (doneOnce)
            doneOnce->store(true);
    } catch (const std::exception& e) {
        logDownloadError(tag, e.what());
    } catch (...) {
        logDownloadError(tag, "Nieznany błąd.");
    }
}

#define DZ_LIST_DOWNLOAD(member, file, caption, once, publisher, tag)                                        \
    void DataDownloader::member()                                                                            \
    {                                                                                                        \
        static const ListDownload download{file, caption, tag, once, &QuotationDataServer::publisher};       \
        runDownload(download);                                                                               \
    }


DZ_LIST_DOWNLOAD(downloadQuotationsChanges, "get_quotations_changes.php", "LISTA ZMIAN W NOTOWANIACH",
                 QuotationsChangesOnce, publishShareListChanged, "download quotations changes list")
DZ_LIST_DOWNLOAD(downloadSharesList, "get_shares_list.php", "LISTA AKCJI", SharesListOnce, publishShareListChanged,
                 "download share list")
DZ_LIST_DOWNLOAD(downloadNewconnectSharesList, "get_newconnect_shares_list.php", "LISTA AKCJI NEWCONNECT",
                 NewconnectSharesListOnce, publishNcShareListChanged, "download newconnect list")
DZ_LIST_DOWNLOAD(downloadIndicesList, "get_indices_list.php", "LISTA INDEKSÓW", IndicesListOnce,
                 notifyIndicesListUpdate, "download indices list")
DZ_LIST_DOWNLOAD(downloadFuturesList, "get_futures_list.php", "LISTA KONTRAKTÓW TERMINOWYCH", FuturesListOnce,
                 publishFuturesListChanged, "download futures list")
DZ_LIST_DOWNLOAD(downloadWorldIndicesList, "get_world_indices_list.php", "LISTA INDEKSÓW ZAGRANICZNYCH",
                 WorldIndicesListOnce, notifyWorldIndicesListUpdate, "download world indices list")
DZ_LIST_DOWNLOAD(downloadInvestmentFundsList, "get_investment_funds_list.php", "LISTA FUNDUSZY INWESTYCYJNYCH",
                 InvestmentFundsListOnce, publishInvestmentFundsListChanged, "download invest funds list")
DZ_LIST_DOWNLOAD(downloadPensionFundsList, "get_pension_funds_list.php", "LISTA FUNDUSZY EMERYTALNYCH",
                 PensionFundsListOnce, notifyPensionFundsListUpdate, "download pension funds list")
DZ_LIST_DOWNLOAD(downloadEtfList, "get_etf_list.php", "LISTA ETF", EtfListOnce, publishEtfListChanged,
                 "download etf list")
DZ_LIST_DOWNLOAD(downloadCurrencyList, "get_currency_list.php", "LISTA WALUT", CurrencyListOnce,
                 publishCurrencyListChanged, "download currency list")
DZ_LIST_DOWNLOAD(downloadAvgNbpList, "get_avg_nbp_list.php", "LISTA KURSÓW NBP", AvgNbpListOnce,
                 publishAvgNbpListChanged, "download avg nbp list")
DZ_LIST_DOWNLOAD(downloadSubfiltersList, "get_subfilters_list.php", "LISTA SUBFILTRÓW", SubfiltersListOnce,
                 publishSubfiltersListChanged, "download subfilters list")
DZ_LIST_DOWNLOAD(downloadArchivedSharesList, "get_archived_shares_list.php", "LISTA ARCHIWALNYCH AKCJI",
                 ArchivedSharesListOnce, publishShareListChanged, "download arch shares list")
DZ_LIST_DOWNLOAD(downloadArchivedNewconnectSharesList, "get_archived_newconnect_shares_list.php",
                 "LISTA ARCHIWALNYCH AKCJI NEWCONNECT", ArchivedNewconnectSharesListOnce, publishNcShareListChanged,
                 "download arch newconnect list")
DZ_LIST_DOWNLOAD(downloadArchivedFuturesList, "get_archived_futures_list.php",
                 "LISTA ARCHIWALNYCH KONTRAKTÓW TERMINOWYCH", ArchivedFuturesListOnce, publishFuturesListChanged,
                 "download arch futures list")
DZ_LIST_DOWNLOAD(downloadArchivedEtfList, "get_archived_etf_list.php", "LISTA ARCHIWALNYCH ETF",
                 ArchivedEtfListOnce, publishEtfListChanged, "download arch etf list")

#define DZ_SINCE_DOWNLOAD(member, file, caption, publisher, tag)                                              \
    void DataDownloader::member()                                                                            \
    {                                                                                                        \
        static const std::string fileWithQuery = std::string(file) + SinceQuery;                             \
        static const ListDownload download{fileWithQuery.c_str(), caption, tag, -1,                          \
                                           &QuotationDataServer::publisher};                                 \
        runDownload(download);                                                                               \
    }

DZ_SINCE_DOWNLOAD(downloadSharesQuotationsSince, "get_shares_quotations_since.php", "NOTOWANIA AKCJI",
                  publishShareQuotationsChanged, "download int share quot")
DZ_SINCE_DOWNLOAD(downloadNewconnectSharesQuotationsSince, "get_newconnect_shares_quotations_since.php",
                  "NOTOWANIA AKCJI NEWCONNECT", publishNcShareQuotationsChanged, "download int newconnect quot")
DZ_SINCE_DOWNLOAD(downloadIndicesQuotationsSince, "get_indices_quotations_since.php", "NOTOWANIA INDEKSÓW",
                  publishIndicesQuotationsChanged, "download int indices quot")
DZ_SINCE_DOWNLOAD(downloadFuturesQuotationsSince, "get_futures_quotations_since.php",
                  "NOTOWANIA KONTRAKTÓW TERMINOWYCH", publishFuturesQuotationsChanged, "download int futures quot")
DZ_SINCE_DOWNLOAD(downloadWorldIndicesQuotationsSince, "get_world_indices_quotations_since.php",
                  "NOTOWANIA INDEKSÓW ZAGRANICZNYCH", publishWorldIndicesQuotationsChanged,
                  "download int world indices quot")
DZ_SINCE_DOWNLOAD(downloadCurrencyQuotationsSince, "get_currency_quotations_since.php", "NOTOWANIA WALUT",
                  publishCurrencyQuotationsChanged, "download int currency quot")
DZ_SINCE_DOWNLOAD(downloadEtfQuotationsSince, "get_etf_quotations_since.php", "NOTOWANIA ETF",
                  publishEtfQuotationsChanged, "download int etf quot")
DZ_SINCE_DOWNLOAD(downloadInvestmentFundsQuotationsSince, "get_investment_funds_quotations_since.php",
                  "NOTOWANIA FUNDUSZY INWESTYCYJNYCH", publishInvestmentFundsQuotationsChanged,
                  "download int invest funds quot")
DZ_SINCE_DOWNLOAD(downloadPensionFundsQuotationsSince, "get_pension_funds_quotations_since.php",
                  "NOTOWANIA FUNDUSZY EMERYTALNYCH", publishPensionFundsQuotationsChanged,
                  "download int pension funds quot")
DZ_SINCE_DOWNLOAD(downloadAvgNbpQuotationsSince, "get_avg_nbp_quotations_since.php", "NOTOWANIA KURSÓW NBP",
                  publishAvgNbpQuotationsChanged, "download int avg nbp quot")
DZ_SINCE_DOWNLOAD(downloadDividendInformationSince, "get_dividend_information_since.php",
                  "INFORMACJE - DYWIDENDY", notifyDividendInformationUpdate, "download int info dividend quot")
DZ_SINCE_DOWNLOAD(downloadSplitInformationSince, "get_split_information_since.php", "INFORMACJE - SPLITY",
                  notifySplitInformationUpdate, "download int info split quot")
DZ_SINCE_DOWNLOAD(downloadIssuanceInformationSince, "get_issuance_information_since.php",
                  "INFORMACJE - EMISJE Z PP", notifyIssuanceInformationUpdate, "download int info issuance quot")
DZ_SINCE_DOWNLOAD(downloadCallInformationSince, "get_call_information_since.php", "INFORMACJE - WEZWANIA",
                  notifyCallInformationUpdate, "download int info call quot")

#undef DZ_LIST_DOWNLOAD
#undef DZ_SINCE_DOWNLOAD

void DataDownloader::downloadSharesInSubfilter(const std::string& name, const std::string& source)
{
    // The name and source are encoded, so that a name with a space or "&" arrives whole.
    const auto path = [this, &name, &source] {
        return appendQuery(std::string(ApiPath) + "get_shares_in_subfilter.php?name=" + encodeQueryValue(name)
                               + "&source=" + encodeQueryValue(source),
                           identificationQuery());
    };
    QuotationDataServer& database = *_Services.database;
    runDownload(path, "SUBFILTER " + name, "download subfilters", nullptr,
                [&database, &name, &source] { database.publishSubfilterContentChanged(name, source); });
}

} // namespace Dazorez
