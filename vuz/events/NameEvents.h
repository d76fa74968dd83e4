#pragma once

// Events that name what changed, so a receiver can skip what it does not show.

#include "vuz/events/MessageFamilies.h"

#include <string>

namespace Dazorez {

// The portfolio's internal name ("#default", ...).
class EvtPortfolioContentChanged final : public NameEvent<EvtPortfolioContentChanged> { using NameEvent::NameEvent; };
class EvtCashOperationListChanged final : public NameEvent<EvtCashOperationListChanged> { using NameEvent::NameEvent; };
class EvtPortfolioOperationListChanged final : public NameEvent<EvtPortfolioOperationListChanged> { using NameEvent::NameEvent; };
class EvtStopLossListChanged final : public NameEvent<EvtStopLossListChanged> { using NameEvent::NameEvent; };
class EvtTakeProfitListChanged final : public NameEvent<EvtTakeProfitListChanged> { using NameEvent::NameEvent; };
class EvtAlertsListChanged final : public NameEvent<EvtAlertsListChanged> { using NameEvent::NameEvent; };

// The set's internal name ("#watch" for the watch list).
class EvtSetContentChanged final : public NameEvent<EvtSetContentChanged> { using NameEvent::NameEvent; };

// The instrument whose end-of-day series was stored.
class EvtEodShareChanged final : public NameEvent<EvtEodShareChanged> { using NameEvent::NameEvent; };
class EvtEodNcShareChanged final : public NameEvent<EvtEodNcShareChanged> { using NameEvent::NameEvent; };
class EvtEodEtfChanged final : public NameEvent<EvtEodEtfChanged> { using NameEvent::NameEvent; };
class EvtEodFutureChanged final : public NameEvent<EvtEodFutureChanged> { using NameEvent::NameEvent; };
class EvtEodIndexChanged final : public NameEvent<EvtEodIndexChanged> { using NameEvent::NameEvent; };

// The stored live quotation of one share or NewConnect share (name, ticker).
class EvtSingleShareQuotationChanged final : public InstrumentEvent<EvtSingleShareQuotationChanged> { using InstrumentEvent::InstrumentEvent; };
class EvtSingleNcShareQuotationChanged final : public InstrumentEvent<EvtSingleNcShareQuotationChanged> { using InstrumentEvent::InstrumentEvent; };

// A page the account service asked the main window to show.
class EvtShowMessage final : public UrlEvent<EvtShowMessage> { using UrlEvent::UrlEvent; };
class EvtShowSurvey final : public UrlEvent<EvtShowSurvey> { using UrlEvent::UrlEvent; };

// A note was stored; the notes tab reloads only for "general_notes".
class EvtUserNoteChanged final : public NamedMessage<EvtUserNoteChanged>
{
public:
    EvtUserNoteChanged(std::string name, std::string tag) : _Name(std::move(name)), _Tag(std::move(tag)) {}
    const std::string& getName() const { return _Name; }
    const std::string& getTag() const { return _Tag; }

private:
    const std::string _Name;
    const std::string _Tag;
};

// The members of a subfilter were stored.
class EvtSubfilterContentChanged final : public NamedMessage<EvtSubfilterContentChanged>
{
public:
    EvtSubfilterContentChanged(std::string name, std::string source) : _Name(std::move(name)), _Source(std::move(source)) {}
    const std::string& getName() const { return _Name; }
    // The instruments' source code ("shrs", "ncon", ...).
    const std::string& getSource() const { return _Source; }

private:
    const std::string _Name;
    const std::string _Source;
};

} // namespace Dazorez
