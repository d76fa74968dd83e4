#include "vuz/events/ChangeEvents.h"
#include "vuz/events/Messages.h"
#include "vuz/events/NameEvents.h"
#include "vuz/events/ServiceEvents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

using namespace Dazorez;
using Vuz::MessagePtr;

namespace {

struct Case
{
    MessagePtr message;
    std::string name;
};

std::vector<Case> everyClass()
{
    using Vuz::makeMessage;
    return {
        {makeMessage<EvtShareQuotationsChanged>(), "EvtShareQuotationsChanged"},
        {makeMessage<EvtNcShareQuotationsChanged>(), "EvtNcShareQuotationsChanged"},
        {makeMessage<EvtIndicesQuotationsChanged>(), "EvtIndicesQuotationsChanged"},
        {makeMessage<EvtFuturesQuotationsChanged>(), "EvtFuturesQuotationsChanged"},
        {makeMessage<EvtWorldIndicesQuotationsChanged>(), "EvtWorldIndicesQuotationsChanged"},
        {makeMessage<EvtCurrencyQuotationsChanged>(), "EvtCurrencyQuotationsChanged"},
        {makeMessage<EvtEtfQuotationsChanged>(), "EvtEtfQuotationsChanged"},
        {makeMessage<EvtInvestmentFundsQuotationsChanged>(), "EvtInvestmentFundsQuotationsChanged"},
        {makeMessage<EvtPensionFundsQuotationsChanged>(), "EvtPensionFundsQuotationsChanged"},
        {makeMessage<EvtAvgNbpQuotationsChanged>(), "EvtAvgNbpQuotationsChanged"},
        {makeMessage<EvtShareListChanged>(), "EvtShareListChanged"},
        {makeMessage<EvtNcShareListChanged>(), "EvtNcShareListChanged"},
        {makeMessage<EvtFuturesListChanged>(), "EvtFuturesListChanged"},
        {makeMessage<EvtEtfListChanged>(), "EvtEtfListChanged"},
        {makeMessage<EvtInvestmentFundsListChanged>(), "EvtInvestmentFundsListChanged"},
        {makeMessage<EvtCurrencyListChanged>(), "EvtCurrencyListChanged"},
        {makeMessage<EvtAvgNbpListChanged>(), "EvtAvgNbpListChanged"},
        {makeMessage<EvtSubfiltersListChanged>(), "EvtSubfiltersListChanged"},
        {makeMessage<EvtPortfoliosListChanged>(), "EvtPortfoliosListChanged"},
        {makeMessage<EvtSetsListChanged>(), "EvtSetsListChanged"},
        {makeMessage<EvtWatchListChanged>(), "EvtWatchListChanged"},
        {makeMessage<EvtFastOrdersSetChanged>(), "EvtFastOrdersSetChanged"},
        {makeMessage<EvtBossaUpdateStocksListChanged>(), "EvtBossaUpdateStocksListChanged"},
        {makeMessage<EvtStartQuotationsUpdate>(), "EvtStartQuotationsUpdate"},
        {makeMessage<EvtFinishQuotationsUpdate>(), "EvtFinishQuotationsUpdate"},
        {makeMessage<EvtEnableOfflineMode>(), "EvtEnableOfflineMode"},
        {makeMessage<EvtPortfolioContentChanged>("#default"), "EvtPortfolioContentChanged"},
        {makeMessage<EvtSetContentChanged>("#watch"), "EvtSetContentChanged"},
        {makeMessage<EvtCashOperationListChanged>("p"), "EvtCashOperationListChanged"},
        {makeMessage<EvtPortfolioOperationListChanged>("p"), "EvtPortfolioOperationListChanged"},
        {makeMessage<EvtStopLossListChanged>("p"), "EvtStopLossListChanged"},
        {makeMessage<EvtTakeProfitListChanged>("p"), "EvtTakeProfitListChanged"},
        {makeMessage<EvtAlertsListChanged>("p"), "EvtAlertsListChanged"},
        {makeMessage<EvtEodShareChanged>("KGHM"), "EvtEodShareChanged"},
        {makeMessage<EvtEodNcShareChanged>("n"), "EvtEodNcShareChanged"},
        {makeMessage<EvtEodEtfChanged>("e"), "EvtEodEtfChanged"},
        {makeMessage<EvtEodFutureChanged>("f"), "EvtEodFutureChanged"},
        {makeMessage<EvtEodIndexChanged>("WIG20"), "EvtEodIndexChanged"},
        {makeMessage<EvtShowMessage>("https://x"), "EvtShowMessage"},
        {makeMessage<EvtShowSurvey>("https://y"), "EvtShowSurvey"},
        {makeMessage<EvtBossaAccountChanged>("00-22-123"), "EvtBossaAccountChanged"},
        {makeMessage<EvtUserNoteChanged>("general_notes", ""), "EvtUserNoteChanged"},
        {makeMessage<EvtSingleShareQuotationChanged>("KGHM", "KGH"), "EvtSingleShareQuotationChanged"},
        {makeMessage<EvtSingleNcShareQuotationChanged>("n", "N"), "EvtSingleNcShareQuotationChanged"},
        {makeMessage<EvtSubfilterContentChanged>("WIG20", "shrs"), "EvtSubfilterContentChanged"},
        {makeMessage<EvtProgressChanged>(1, 2, "ParseXmlData"), "EvtProgressChanged"},
        {makeMessage<EvtNolSecurityInfoChanged>(nullptr), "EvtNolSecurityInfoChanged"},
        {makeMessage<EvtJsonRpcDownloadFinished>(1), "EvtJsonRpcDownloadFinished"},
        {makeMessage<EvtJsonRpcParsingFinished>(1), "EvtJsonRpcParsingFinished"},
        {makeMessage<MsgShowErrorDialog>("Dazorez - Szukaj", "m"), "MsgShowErrorDialog"},
        {makeMessage<MsgCancelDownload>("d"), "MsgCancelDownload"},
        {makeMessage<MsgProgressChanged>(1, 2), "MsgProgressChanged"},
        {makeMessage<MsgChatMessage>("nick", "text", "date"), "MsgChatMessage"},
        {makeMessage<MsgChatUsersListChanged>(2, std::vector<std::string>{"a", "b"}), "MsgChatUsersListChanged"},
    };
}

TEST(MessageClassesTest, EveryClassNamesItselfAndHasATypeIdOfItsOwn)
{
    std::set<std::string> ids;
    for (const Case& c : everyClass()) {
        EXPECT_EQ(c.message->getTypeName(), c.name);
        EXPECT_TRUE(ids.insert(Vuz::getMessageTypeId(*c.message)).second) << c.name;
    }
}

TEST(MessageClassesTest, PayloadsKeepTheirConstructionOrder)
{
    const EvtProgressChanged progress(3, 10, "ImportXmlData");
    EXPECT_EQ(progress.getCurrent(), 3);
    EXPECT_EQ(progress.getTotal(), 10);
    EXPECT_EQ(progress.getStepName(), "ImportXmlData");

    const EvtUserNoteChanged note("general_notes", "tag");
    EXPECT_EQ(note.getName(), "general_notes");
    EXPECT_EQ(note.getTag(), "tag");

    const EvtSingleShareQuotationChanged quotation("KGHM", "KGH");
    EXPECT_EQ(quotation.getName(), "KGHM");
    EXPECT_EQ(quotation.getTicker(), "KGH");

    const EvtSubfilterContentChanged subfilter("WIG20", "shrs");
    EXPECT_EQ(subfilter.getName(), "WIG20");
    EXPECT_EQ(subfilter.getSource(), "shrs");

    const MsgShowErrorDialog error("Dazorez - Szukaj", "Zła wartość");
    EXPECT_EQ(error.getTitle(), "Dazorez - Szukaj");
    EXPECT_EQ(error.getMessage(), "Zła wartość");

    const MsgChatMessage chat("nick", "text", "2024-01-02 10:00");
    EXPECT_EQ(chat.getNick(), "nick");
    EXPECT_EQ(chat.getText(), "text");
    EXPECT_EQ(chat.getDate(), "2024-01-02 10:00");

    const MsgChatUsersListChanged users(5, {"a", "b"});
    EXPECT_EQ(users.getCount(), 5);
    EXPECT_THAT(users.getUsers(), ::testing::ElementsAre("a", "b"));

    const EvtJsonRpcDownloadFinished rpc(std::int64_t(1) << 40);
    EXPECT_EQ(rpc.getRequestId(), std::int64_t(1) << 40);

    EXPECT_EQ(makeEvtProgressChanged(new EvtProgressChanged(10, 100, "InformationSet"))->getTypeName(),
              "EvtProgressChanged");
}

} // namespace
