#pragma once

#include "controller/dataserver/QuotationDataServer.h"
#include "controller/SQLiteDbController.h"

#include <gtest/gtest.h>

#include <string>

namespace Dazorez {
namespace Testing {

// Puts one instrument row into its kind's table and returns its id. The ticker is used by shares
// and NewConnect shares only, the type by futures only.
inline std::string addInstrument(QuotationDataServer& server, const std::string& source, const std::string& name,
                                 const std::string& ticker = "", bool archived = false)
{
    const std::string q = SQLiteDbController::quote(name);
    const std::string flag = archived ? "'TRUE'" : "'FALSE'";
    std::string sql;
    if (source == "shrs" || source == "ncon")
        sql = "INSERT INTO " + std::string(source == "shrs" ? "shares" : "newconnect_shares")
              + "( name, ticker, is_archived ) VALUES( " + q + ", " + SQLiteDbController::quote(ticker) + ", "
              + flag + " );";
    else if (source == "inds")
        sql = "INSERT INTO indices( name, is_archived ) VALUES( " + q + ", " + flag + " );";
    else if (source == "etf")
        sql = "INSERT INTO etf( name, is_archived ) VALUES( " + q + ", " + flag + " );";
    else if (source == "futr")
        sql = "INSERT INTO futures( name, type, is_archived ) VALUES( " + q + ", 'FW20', " + flag + " );";
    else
        ADD_FAILURE() << "no table for " << source;
    return (*server.execute(__LINE__, sql)->row(0))["id"];
}

// A text that would break or change a statement pasted in between quotes of either kind.
inline const std::string& awkwardText()
{
    static const std::string text = "O'Hara \"Ł\"; DROP TABLE shares_set; -- ąćęłńóśźż";
    return text;
}

} // namespace Testing
} // namespace Dazorez
