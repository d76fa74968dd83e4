#pragma once

// Events without payload: the stored data of one kind changed (or the program switched a mode).
// The data server posts most of them after it stored something, and each once at start-up.

#include "vuz/events/MessageFamilies.h"

namespace Dazorez {

// Quotations of a kind were stored.
class EvtShareQuotationsChanged final : public ChangeEvent<EvtShareQuotationsChanged> {};
class EvtNcShareQuotationsChanged final : public ChangeEvent<EvtNcShareQuotationsChanged> {};
class EvtIndicesQuotationsChanged final : public ChangeEvent<EvtIndicesQuotationsChanged> {};
class EvtFuturesQuotationsChanged final : public ChangeEvent<EvtFuturesQuotationsChanged> {};
class EvtWorldIndicesQuotationsChanged final : public ChangeEvent<EvtWorldIndicesQuotationsChanged> {};
class EvtCurrencyQuotationsChanged final : public ChangeEvent<EvtCurrencyQuotationsChanged> {};
class EvtEtfQuotationsChanged final : public ChangeEvent<EvtEtfQuotationsChanged> {};
class EvtInvestmentFundsQuotationsChanged final : public ChangeEvent<EvtInvestmentFundsQuotationsChanged> {};
class EvtPensionFundsQuotationsChanged final : public ChangeEvent<EvtPensionFundsQuotationsChanged> {};
class EvtAvgNbpQuotationsChanged final : public ChangeEvent<EvtAvgNbpQuotationsChanged> {};

// A stored list of instruments changed.
class EvtShareListChanged final : public ChangeEvent<EvtShareListChanged> {};
class EvtNcShareListChanged final : public ChangeEvent<EvtNcShareListChanged> {};
class EvtFuturesListChanged final : public ChangeEvent<EvtFuturesListChanged> {};
class EvtEtfListChanged final : public ChangeEvent<EvtEtfListChanged> {};
class EvtInvestmentFundsListChanged final : public ChangeEvent<EvtInvestmentFundsListChanged> {};
class EvtCurrencyListChanged final : public ChangeEvent<EvtCurrencyListChanged> {};
class EvtAvgNbpListChanged final : public ChangeEvent<EvtAvgNbpListChanged> {};
class EvtSubfiltersListChanged final : public ChangeEvent<EvtSubfiltersListChanged> {};

// The user's own lists changed.
class EvtPortfoliosListChanged final : public ChangeEvent<EvtPortfoliosListChanged> {};
class EvtSetsListChanged final : public ChangeEvent<EvtSetsListChanged> {};
class EvtWatchListChanged final : public ChangeEvent<EvtWatchListChanged> {};
class EvtFastOrdersSetChanged final : public ChangeEvent<EvtFastOrdersSetChanged> {};
class EvtBossaUpdateStocksListChanged final : public ChangeEvent<EvtBossaUpdateStocksListChanged> {};

// A refresh of all quotations begins (after the database fixes were applied).
class EvtStartQuotationsUpdate final : public ChangeEvent<EvtStartQuotationsUpdate> {};
// That refresh (or the fixes) ended, whether or not it stored anything: what it did not change keeps
// what it showed, and nothing stays marked as being updated.
class EvtFinishQuotationsUpdate final : public ChangeEvent<EvtFinishQuotationsUpdate> {};
// The download threads switched the program to offline mode.
class EvtEnableOfflineMode final : public ChangeEvent<EvtEnableOfflineMode> {};

} // namespace Dazorez
