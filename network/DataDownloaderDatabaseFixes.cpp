// The services' corrections of data this installation holds, and the one correction built in.

#include "network/DataDownloader.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/LogManager.h"
#include "utilities/Version.h"
#include "vuz/events/ChangeEvents.h"

#include <stdexcept>

namespace Dazorez {

void DataDownloader::downloadDatabaseFixes()
{
    runQuotationsUpdate([this] { applyDatabaseFixes(); });
}

void DataDownloader::applyDatabaseFixes()
{
    ApplicationOptions& options = *_Services.options;
    QuotationDataServer& database = *_Services.database;
    const bool hasFixNumber = options.contains(Option::DbFixNumber);
    // Run once per installation, and only on one that has applied a correction of the services.
    if (hasFixNumber && options.get<int>(Option::DbFixNumber) >= 1 && !options.contains(Option::DbFix1)) {
        database.fixSharesEodAfterDate();
        options.set(Option::DbFix1, "1");
        options.save(Option::DbFix1);
    }

    const std::string fixNumber = hasFixNumber ? options.get<std::string>(Option::DbFixNumber) : std::string("0");
    const std::string listPath = "/dazorez/service/api/get_database_fix_list.php?fix=" + encodeQueryValue(fixNumber)
                                 + "&build=" + programBuild + "&ver=DZSE&" + identificationQuery();
    // While the list is read, each item is applied and its id becomes db_fix_number.
    if (!httpsGet(listPath, std::string()))
        return;

    // A fix whose data could not be fetched stays pending: the next run asks for it again.
    for (const QuotationDataServer::DatabaseFix& fix : database.databaseFixes()) {
        std::string path = "/dazorez/service/api/get_database_fix_data.php?fix_type=" + encodeQueryValue(fix.fixType);
        for (const auto& parameter : fix.fixAttributes)
            path += "&" + encodeQueryValue(parameter.first) + "=" + encodeQueryValue(parameter.second);
        if (!httpsGet(path, std::string()))
            return;
    }
    database.clearDatabaseFixes();

    const std::string caption = "DANE NAPRAWCZE BAZY DANYCH";
    setLastCaption(caption);
    LogManager::instance()->addEntry(caption, LogManager::UpdateEntry);
}

} // namespace Dazorez
