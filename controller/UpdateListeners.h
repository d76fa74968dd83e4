#pragma once

#include "model/DataTable.h"

#include <string>

// Listeners that the data server calls directly, on the thread that stored the data, while it
// holds its listener mutex: a listener must neither block for long nor add or remove listeners.
// Each listener is held by a plain pointer and must be removed before it is destroyed.

class EodQuotationUpdateListener
{
public:
    virtual ~EodQuotationUpdateListener() = default;
    virtual void eodQuotationUpdated(const std::string& shareName) = 0;
};

class EodIndexQuotationUpdateListener
{
public:
    virtual ~EodIndexQuotationUpdateListener() = default;
    virtual void eodIndexQuotationUpdated(const std::string& indexName) = 0;
};

class EodNewConnectQuotationUpdateListener
{
public:
    virtual ~EodNewConnectQuotationUpdateListener() = default;
    virtual void eodNewConnectQuotationUpdated(const std::string& shareName) = 0;
};

// Also the listener of the world-indices and pension-funds lists: they hand over a table the same way.
class IndicesListUpdateListener
{
public:
    virtual ~IndicesListUpdateListener() = default;
    virtual void indicesListUpdated(DataTablePtr list) = 0;
};

namespace Dazorez {

class DividendInformationUpdateListener
{
public:
    virtual ~DividendInformationUpdateListener() = default;
    virtual void onDividendInformationUpdate(DataTablePtr table) = 0;
};

class SplitInformationUpdateListener
{
public:
    virtual ~SplitInformationUpdateListener() = default;
    virtual void onSplitInformationUpdate(DataTablePtr table) = 0;
};

class IssuanceInformationUpdateListener
{
public:
    virtual ~IssuanceInformationUpdateListener() = default;
    virtual void onIssuanceInformationUpdate(DataTablePtr table) = 0;
};

class CallInformationUpdateListener
{
public:
    virtual ~CallInformationUpdateListener() = default;
    virtual void onCallInformationUpdate(DataTablePtr table) = 0;
};

} // namespace Dazorez
