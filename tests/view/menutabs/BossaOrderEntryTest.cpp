// The order page of the broker tab driven directly: choosing the security, the order's value with
// the commission, the refusals, simple orders sent to our simulated broker library, conditional
// orders kept and never sent, and the new strategy template page.

#include "BossaOrdersFixture.h"

#include "broker/BossaOrder.h"
#include "broker/BossaOrderCondition.h"
#include "model/indicators/IndicatorFactory.h"

#include "../support/Screenshot.h"

#include <QApplication>
#include <QTabWidget>

#include <algorithm>
#include <functional>
#include <set>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

std::vector<std::string> itemsOf(const QComboBox& box)
{
    std::vector<std::string> items;
    for (int i = 0; i < box.count(); ++i)
        items.push_back(box.itemText(i).toStdString() + "=" + box.itemData(i, Qt::UserRole).toString().toStdString());
    return items;
}

class BossaOrderEntryTest : public BossaOrdersFixture
{
public:
    void SetUp() override
    {
        BossaOrdersFixture::SetUp();
        _Page->ordersTypeTabWidget->setCurrentWidget(_Page->simpleOrdersTab);
    }

    // A limit buy of 100 ALFAPOL at 12.50 for the day, on the shares account.
    void fillSimpleOrder()
    {
        share("ALFAPOL", "ALF");
        chooseAccount(SharesAccountNumber);
        _Page->orderSharesFilterComboBox->setCurrentText("NewConnect");
        _Page->orderSharesFilterComboBox->setCurrentText("Akcje");
        _Page->orderShareComboBox->setCurrentText("ALFAPOL");
        _Page->orderBuyRadioButton->setChecked(true);
        _Page->quantityLineEdit->setText("100");
        _Page->orderTypeLimitRadioButton->setChecked(true);
        _Page->limitPriceLineEdit->setText("12.50");
        _Page->expireTypeComboBox->setCurrentText(QString::fromUtf8("DZIEŃ"));
        _Page->orderStartDateEdit->setDate(QDate(2024, 3, 5));
    }

    void fillConditionalOrder()
    {
        share("ALFAPOL", "ALF");
        chooseAccount(SharesAccountNumber);
        _Page->ordersTypeTabWidget->setCurrentWidget(_Page->complexOrdersTab);
        _Page->complexOrderSharesFilterComboBox->setCurrentText("NewConnect");
        _Page->complexOrderSharesFilterComboBox->setCurrentText("Akcje");
        _Page->complexOrderShareComboBox->setCurrentText("ALFAPOL");
        _Page->complexOrderBuyRadioButton->setChecked(true);
        _Page->complexOrderQuantityLineEdit->setText("10");
        _Page->complexOrderTypeLimitRadioButton->setChecked(true);
        _Page->complexOrderLimitPriceLineEdit->setText("8.25");
        _Page->activeConditionCheckBox->setChecked(false);
        _Page->activeDependenceConditionCheckBox->setChecked(false);
    }

    std::vector<BossaConditionalOrderPtr> storedAfter(std::size_t before) const
    {
        const auto all = BossaOrdersManager::instance()->getConditionalOrders();
        return std::vector<BossaConditionalOrderPtr>(all.begin() + std::ptrdiff_t(before), all.end());
    }
};

TEST_F(BossaOrderEntryTest, FiltersOfferSixAndEightLists)
{
    EXPECT_EQ(_Page->orderSharesFilterComboBox->count(), 6);
    EXPECT_EQ(_Page->orderSharesFilterComboBox->findText("Kontrakty"), -1);
    EXPECT_EQ(_Page->complexOrderSharesFilterComboBox->count(), 8);
    EXPECT_EQ(_Page->complexOrderSharesFilterComboBox->findText("Portfel - Bossa Kontrakty"), 7);
}

TEST_F(BossaOrderEntryTest, ShareFilterListsCurrentSharesWithTheirSource)
{
    share("ALFAPOL", "ALF");
    share("ZETA", "ZET");
    _Database->execute(__LINE__, "INSERT INTO shares( name, ticker, is_archived ) VALUES( 'OLDCO', 'OLD', 'TRUE' );");
    cleanUpAfter("DELETE FROM shares WHERE name = 'OLDCO';");
    const auto all = _Database->getShareList(false);
    _Page->orderSharesFilterComboBox->setCurrentText("NewConnect");
    _Page->orderSharesFilterComboBox->setCurrentText("Akcje");
    const std::vector<std::string> items = itemsOf(*_Page->orderShareComboBox);
    EXPECT_EQ(int(items.size()), all->size());
    EXPECT_NE(std::find(items.begin(), items.end(), "ALFAPOL=shrs"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "ZETA=shrs"), items.end());
    EXPECT_EQ(std::find(items.begin(), items.end(), "OLDCO=shrs"), items.end());
}

TEST_F(BossaOrderEntryTest, WatchListItemsCarryTheirOwnSource)
{
    share("ALFAPOL", "ALF");
    share("BETANC", "BNC", "newconnect_shares");
    _Database->addToWatchList("ALFAPOL", "ALF", "shrs");
    _Database->addToWatchList("BETANC", "BNC", "ncon");
    cleanUpAfter("DELETE FROM shares_in_set WHERE idSharesSet IN ( SELECT id FROM shares_set WHERE name = '#watch' );");
    _Page->orderSharesFilterComboBox->setCurrentText("Obserwowane");
    const std::vector<std::string> items = itemsOf(*_Page->orderShareComboBox);
    EXPECT_NE(std::find(items.begin(), items.end(), "ALFAPOL=shrs"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "BETANC=ncon"), items.end());
}

TEST_F(BossaOrderEntryTest, EndDateFollowsTheValidity)
{
    const std::pair<const char*, bool> cases[] = {
        {"do dnia", true}, {"DZIEŃ", false}, {"WuA", true}, {"DZIEŃ", false}, {"WiA", true}};
    for (const auto& [validity, enabled] : cases) {
        _Page->expireTypeComboBox->setCurrentText(QString::fromUtf8(validity));
        _Page->complexOrderExpireTypeComboBox->setCurrentText(QString::fromUtf8(validity));
        EXPECT_EQ(_Page->orderEndDateEdit->isEnabled(), enabled) << validity;
        EXPECT_EQ(_Page->complexOrderEndDateEdit->isEnabled(), enabled) << validity;
    }
}

TEST_F(BossaOrderEntryTest, ValueLabelsAddTheMinimumCommission)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    _Page->orderTypeLimitRadioButton->setChecked(true);
    _Page->limitPriceLineEdit->setText("10.00");
    _Page->quantityLineEdit->setText("100");
    const QString value = _Page->orderWorthBeforeCommissionLabel->text();
    const QString commission = _Page->orderCommissionLabel->text();
    const QString total = _Page->orderWorthWithCommissionLabel->text();

    // A limit price of 0 never raises the commission to the minimum.
    _Page->limitPriceLineEdit->setText("0");
    const QString zeroCommission = _Page->orderCommissionLabel->text();

    // A market-type order has no value to show.
    _Page->orderTypeListRadioButton->setChecked(true);
    _Page->quantityLineEdit->setText("200");
    const QString market = _Page->orderWorthBeforeCommissionLabel->text();
    QLocale::setDefault(previous);

    // 3.90 is 0.39% of 1000, below the minimum of 5.
    EXPECT_EQ(value, QString::fromUtf8("1\u00a0000 zł"));
    EXPECT_EQ(commission, "5,00");
    EXPECT_EQ(total, QString::fromUtf8("1\u00a0005,00"));
    EXPECT_EQ(zeroCommission, "0,00");
    EXPECT_EQ(market, "--");
}

TEST_F(BossaOrderEntryTest, ValueLabelsStayOnTheConditionalPage)
{
    _Page->orderTypeLimitRadioButton->setChecked(true);
    _Page->ordersTypeTabWidget->setCurrentWidget(_Page->complexOrdersTab);
    _Page->limitPriceLineEdit->setText("10.00");
    _Page->quantityLineEdit->setText("100");
    EXPECT_EQ(_Page->orderWorthBeforeCommissionLabel->text(), "--");
    EXPECT_EQ(_Page->orderCommissionLabel->text(), "--");
}

TEST_F(BossaOrderEntryTest, SimpleLimitBuyReachesTheBroker)
{
    fillSimpleOrder();
    _Page->displayQuantityLineEdit->setText("20");
    broker().acceptNextOrder();
    _Page->sendOrderPushButton->click();

    EXPECT_TRUE(_Boxes->boxes().empty());
    ASSERT_EQ(broker().count(), 1);
    const Nol::OrderRequest request = broker().captured(0);
    EXPECT_EQ(requestText(request.account, sizeof request.account), SharesAccountNumber);
    EXPECT_EQ(requestText(request.name, sizeof request.name), "ALFAPOL");
    EXPECT_EQ(request.side[0], '1');
    EXPECT_EQ(request.quantity, 100);
    EXPECT_EQ(request.priceType[0], 'L');
    EXPECT_FLOAT_EQ(request.limitPrice, 12.5f);
    EXPECT_EQ(request.validity[0], '0');
    EXPECT_EQ(request.shownQuantity, 20);
    EXPECT_EQ(request.minQuantity, 0);
    EXPECT_EQ(requestText(request.startDate, sizeof request.startDate), "20240305");
    EXPECT_EQ(requestText(request.expiryDate, sizeof request.expiryDate), "");
}

TEST_F(BossaOrderEntryTest, MarketSellUntilADateReachesTheBroker)
{
    fillSimpleOrder();
    _Page->orderSellRadioButton->setChecked(true);
    _Page->orderTypeListRadioButton->setChecked(true);
    _Page->priceTypeComboBox->setCurrentText("PKC");
    _Page->expireTypeComboBox->setCurrentText("do dnia");
    _Page->orderEndDateEdit->setDate(QDate(2024, 4, 30));
    broker().acceptNextOrder();
    _Page->sendOrderPushButton->click();

    ASSERT_EQ(broker().count(), 1);
    const Nol::OrderRequest request = broker().captured(0);
    EXPECT_EQ(request.side[0], '2');
    EXPECT_EQ(request.priceType[0], '1');
    EXPECT_EQ(request.validity[0], '6');
    EXPECT_EQ(requestText(request.expiryDate, sizeof request.expiryDate), "20240430");
}

TEST_F(BossaOrderEntryTest, OrderWithoutSideIsNotSent)
{
    fillSimpleOrder();
    for (QRadioButton* side : {_Page->orderBuyRadioButton, _Page->orderSellRadioButton}) {
        side->setAutoExclusive(false);
        side->setChecked(false);
    }
    _Page->sendOrderPushButton->click();
    EXPECT_TRUE(_Boxes->boxes().empty());
    EXPECT_EQ(broker().count(), 0);
}

TEST_F(BossaOrderEntryTest, RefusalsSendNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(BossaOrderEntryTest&)> spoil;
        const char* text;
    };
    const Case cases[] = {
        {"no security", [](BossaOrderEntryTest& t) { t._Page->orderShareComboBox->clear(); }, "Nie wybrano waloru."},
        {"no account", [](BossaOrderEntryTest& t) { t._Page->accountComboBox->clear(); }, "Nie wybrano aktywnego konta BOSSA."},
        {"unknown account",
         [](BossaOrderEntryTest& t) {
             t._Page->accountComboBox->insertItem(0, "Akcje - 99-99-nobody");
             t._Page->accountComboBox->setCurrentIndex(0);
         },
         "Nie wybrano aktywnego konta BOSSA."},
        {"shares on a futures account", [](BossaOrderEntryTest& t) { t.chooseAccount(FuturesAccountNumber); },
         "Na aktualnie wybranym koncie BOSSA nie można kupić akcji."},
        {"price with a comma", [](BossaOrderEntryTest& t) { t._Page->limitPriceLineEdit->setText("12,50"); },
         "Podana cena jest niepoprawna."},
        {"no price type",
         [](BossaOrderEntryTest& t) {
             for (QRadioButton* r : {t._Page->orderTypeLimitRadioButton, t._Page->orderTypeListRadioButton}) {
                 r->setAutoExclusive(false);
                 r->setChecked(false);
             }
         },
         "Nie wybrano typu zlecenia."},
        {"grouped quantity", [](BossaOrderEntryTest& t) { t._Page->quantityLineEdit->setText("1 000"); }, "Niepoprawna ilość akcji."},
        {"fractional quantity", [](BossaOrderEntryTest& t) { t._Page->quantityLineEdit->setText("10.5"); }, "Niepoprawna ilość akcji."},
        {"WUJ", [](BossaOrderEntryTest& t) { t._Page->displayQuantityLineEdit->setText("x"); },
         "Niepoprawna wartość parametru wartości ujawnionej (WUJ)."},
        {"WMin", [](BossaOrderEntryTest& t) { t._Page->minQuantityLineEdit->setText("5.5"); },
         "Niepoprawna wartość parametru minimalny wolumen (WMin)."},
        {"LimAkt", [](BossaOrderEntryTest& t) { t._Page->trigerPriceLineEdit->setText("1,5"); },
         "Niepoprawna wartość parametru limit aktywacji (LimAkt)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        fillSimpleOrder();
        c.spoil(*this);
        broker().acceptNextOrder();
        _Page->sendOrderPushButton->click();
        ASSERT_EQ(_Boxes->boxes().size(), 1u);
        EXPECT_EQ(_Boxes->boxes()[0].title, "Błąd podczas składania zlecenia");
        EXPECT_EQ(_Boxes->boxes()[0].text, c.text);
        EXPECT_EQ(broker().count(), 0);
        _Boxes->clear();
    }
}

TEST_F(BossaOrderEntryTest, FuturesNeedADerivativesAccount)
{
    _Database->execute(__LINE__, "INSERT INTO futures( name, type, is_archived ) VALUES( 'FW20Z24', 'FW20', 'FALSE' );");
    cleanUpAfter("DELETE FROM futures WHERE name = 'FW20Z24';");
    chooseAccount(SharesAccountNumber);
    _Page->ordersTypeTabWidget->setCurrentWidget(_Page->complexOrdersTab);
    _Page->complexOrderSharesFilterComboBox->setCurrentText("Kontrakty");
    _Page->complexOrderShareComboBox->setCurrentText("FW20Z24");
    ASSERT_EQ(_Page->complexOrderShareComboBox->currentData().toString(), "futr");
    _Page->sendOrderPushButton->click();
    ASSERT_EQ(_Boxes->boxes().size(), 1u);
    EXPECT_EQ(_Boxes->boxes()[0].text, "Na aktualnie wybranym koncie BOSSA nie można kupić instrumentów pochodnych.");
}

// Shares and NewConnect shares need a shares account, futures a derivatives account; an order on
// the right account passes the check and is kept as a conditional order.
TEST_F(BossaOrderEntryTest, EachKindNeedsItsOwnAccount)
{
    struct Case
    {
        const char* filter;
        const char* security;
        const char* account;
        const char* refusal; // empty: the order is kept
    } cases[] = {
        {"Akcje", "ALFAPOL", SharesAccountNumber, ""},
        {"Akcje", "ALFAPOL", FuturesAccountNumber, "Na aktualnie wybranym koncie BOSSA nie można kupić akcji."},
        {"NewConnect", "BETANC", SharesAccountNumber, ""},
        {"NewConnect", "BETANC", FuturesAccountNumber, "Na aktualnie wybranym koncie BOSSA nie można kupić akcji."},
        {"Kontrakty", "FW20Z24", FuturesAccountNumber, ""},
        {"Kontrakty", "FW20Z24", SharesAccountNumber,
         "Na aktualnie wybranym koncie BOSSA nie można kupić instrumentów pochodnych."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " on " + c.account);
        TearDown();
        SetUp();
        share("BETANC", "BNC", "newconnect_shares");
        _Database->execute(__LINE__,
                           "INSERT INTO futures( name, type, is_archived ) VALUES( 'FW20Z24', 'FW20', 'FALSE' );");
        cleanUpAfter("DELETE FROM futures WHERE name = 'FW20Z24';");
        fillConditionalOrder();
        chooseAccount(c.account);
        _Page->complexOrderSharesFilterComboBox->setCurrentText(c.filter);
        _Page->complexOrderShareComboBox->setCurrentText(c.security);
        ASSERT_EQ(_Page->complexOrderShareComboBox->currentText(), c.security);
        const std::size_t before = BossaOrdersManager::instance()->getConditionalOrders().size();

        _Page->sendOrderPushButton->click();

        EXPECT_EQ(broker().count(), 0);
        if (c.refusal[0]) {
            ASSERT_EQ(_Boxes->boxes().size(), 1u);
            EXPECT_EQ(_Boxes->boxes()[0].text, c.refusal);
            EXPECT_TRUE(storedAfter(before).empty());
        } else {
            EXPECT_TRUE(_Boxes->boxes().empty());
            ASSERT_EQ(storedAfter(before).size(), 1u);
            EXPECT_EQ(storedAfter(before)[0]->getOrder()->securityName, c.security);
        }
        _Boxes->clear();
    }
}

TEST_F(BossaOrderEntryTest, ConditionalOrderWithoutRowsIsStoredAndNotSent)
{
    fillConditionalOrder();
    const std::size_t before = BossaOrdersManager::instance()->getConditionalOrders().size();
    _Page->sendOrderPushButton->click();

    EXPECT_TRUE(_Boxes->boxes().empty());
    EXPECT_EQ(broker().count(), 0);
    const auto stored = storedAfter(before);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->getOrder()->securityName, "ALFAPOL");
    EXPECT_EQ(stored[0]->getOrder()->quantity, 10);
    EXPECT_EQ(stored[0]->getOrder()->side, "1");
    EXPECT_FLOAT_EQ(stored[0]->getOrder()->limitPrice, 8.25f);
    auto* root = dynamic_cast<BossaOrderConditionOperator*>(stored[0]->getCondition().get());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->type(), BossaOrderConditionOperator::And);
    EXPECT_EQ(root->first(), nullptr);
    EXPECT_EQ(root->second(), nullptr);
}

TEST_F(BossaOrderEntryTest, ConditionalOrderJoinsActivationAndDependence)
{
    fillConditionalOrder();
    _Page->activeConditionCheckBox->setChecked(true);
    _Page->activeConditionParamComboBox->setCurrentText("cena");
    _Page->activeConditionParamSideComboBox->setCurrentText(QString::fromUtf8("sprzedaży"));
    _Page->activeConditionParamOperatorComboBox->setCurrentText("<=");
    _Page->activeConditionParamValueLineEdit->setText("8.5");
    _Page->activeDependenceConditionCheckBox->setChecked(true);
    _Page->dependenceConditionShareComboBox->addItem("WIG20", "inds");
    _Page->dependenceConditionParamComboBox->setCurrentText("cena");
    _Page->dependenceConditionParamSideComboBox->setCurrentText("kupna");
    _Page->dependenceConditionParamOperatorComboBox->setCurrentText(">");
    _Page->dependenceConditionParamValueLineEdit->setText("2100");
    const std::size_t before = BossaOrdersManager::instance()->getConditionalOrders().size();
    _Page->sendOrderPushButton->click();

    const auto stored = storedAfter(before);
    ASSERT_EQ(stored.size(), 1u);
    auto* root = dynamic_cast<BossaOrderConditionOperator*>(stored[0]->getCondition().get());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->second(), nullptr);
    auto* market = dynamic_cast<BossaOrderConditionOperator*>(root->first().get());
    ASSERT_NE(market, nullptr);
    auto* activation = dynamic_cast<BossaOrderConditionParamCheck*>(market->first().get());
    auto* dependence = dynamic_cast<BossaOrderConditionParamCheck*>(market->second().get());
    ASSERT_NE(activation, nullptr);
    ASSERT_NE(dependence, nullptr);
    EXPECT_EQ(activation->name(), "ALFAPOL");
    EXPECT_EQ(activation->source(), "shrs");
    EXPECT_EQ(activation->parameter(), 1);
    EXPECT_EQ(activation->comparison(), 3);
    EXPECT_FLOAT_EQ(activation->value(), 8.5f);
    EXPECT_EQ(dependence->name(), "WIG20");
    EXPECT_EQ(dependence->source(), "inds");
    EXPECT_EQ(dependence->parameter(), 0);
    EXPECT_EQ(dependence->comparison(), 0);
    EXPECT_FLOAT_EQ(dependence->value(), 2100.0f);
    EXPECT_EQ(broker().count(), 0);
}

TEST_F(BossaOrderEntryTest, BadActivationValueLeavesTheRowOut)
{
    fillConditionalOrder();
    _Page->activeConditionCheckBox->setChecked(true);
    _Page->activeConditionParamValueLineEdit->setText("8,5");
    const std::size_t before = BossaOrdersManager::instance()->getConditionalOrders().size();
    _Page->sendOrderPushButton->click();

    ASSERT_EQ(_Boxes->boxes().size(), 1u);
    EXPECT_EQ(_Boxes->boxes()[0].title, "Bład");
    EXPECT_EQ(_Boxes->boxes()[0].text, "Niepoprawny paramter: activeConditionParamValueLineEdit");
    const auto stored = storedAfter(before);
    ASSERT_EQ(stored.size(), 1u);
    auto* root = dynamic_cast<BossaOrderConditionOperator*>(stored[0]->getCondition().get());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->first(), nullptr);
}

TEST_F(BossaOrderEntryTest, ConditionalRefusalStoresNothing)
{
    fillConditionalOrder();
    _Page->complexOrderQuantityLineEdit->setText("ten");
    const std::size_t before = BossaOrdersManager::instance()->getConditionalOrders().size();
    _Page->sendOrderPushButton->click();
    ASSERT_EQ(_Boxes->boxes().size(), 1u);
    EXPECT_EQ(_Boxes->boxes()[0].text, "Niepoprawna ilość akcji.");
    EXPECT_TRUE(storedAfter(before).empty());
}

TEST_F(BossaOrderEntryTest, ComplexActivatorShowsItsRuleWidgets)
{
    QWidget* complexOnly[] = {_Page->createStrategyTemplateComplexRuleGroupBox, _Page->createStrategyTemplateRuleNameWidget,
                              _Page->createStrategyTemplateAddRemoveRuleWidget, _Page->createStrategyTemplateRuleListView};
    for (QWidget* w : complexOnly)
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    _Page->newStrategyTemplateSimpleActivationRadioButton->click();
    _Page->newStrategyTemplateComplexActivationRadioButton->click();
    for (QWidget* w : complexOnly)
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_TRUE(_Page->activatorTypeHelperLabel->text().startsWith(QString::fromUtf8("<b>Złożony aktywator</b>")));
    _Page->newStrategyTemplateInstantActivationRadioButton->click();
    for (QWidget* w : complexOnly)
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_TRUE(_Page->activatorTypeHelperLabel->text().startsWith(QString::fromUtf8("<b>Aktywacja natychmiastowa</b>")));
    EXPECT_TRUE(_Page->activatorTypeHelperLabel->isHidden());
}

TEST_F(BossaOrderEntryTest, IndicatorComboListsEveryKeyOnce)
{
    const std::vector<std::string> keys = IndicatorFactory::instance()->getIndicatorList();
    QComboBox* combo = _Page->createStrategyTemplateIndicatorComboBox;
    std::set<std::string> shown;
    for (int i = 0; i < combo->count(); ++i)
        shown.insert(combo->itemText(i).toStdString());
    EXPECT_EQ(combo->count(), int(keys.size()));
    EXPECT_EQ(shown, std::set<std::string>(keys.begin(), keys.end()));
    EXPECT_FALSE(keys.empty());
}

TEST_F(BossaOrderEntryTest, ScreenshotOfTheOrderPage)
{
    fillSimpleOrder();
    QTabWidget window;
    window.resize(1280, 800);
    window.addTab(_Page->bossaOrdersTab, QString::fromUtf8("Nowe zlecenie"));
    window.show();
    QApplication::processEvents();
    saveScreenshot(window, "bossa-order-page");
    window.removeTab(0);
    _Page->bossaOrdersTab->setParent(_Tab.get());
    // 0.39% of 1250 is 4.88, below the minimum of 5.
    EXPECT_EQ(_Page->orderCommissionLabel->text(), QLocale().toString(5.0, 'f', 2));
}

} // namespace
