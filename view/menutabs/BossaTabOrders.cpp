// The order, fast-order and strategy pages of the broker page. They are built by the form and
// kept up to date, but taken out of view at start-up; what the page frame calls of them is here.

#include "view/menutabs/BossaTab.h"

#include "ui_BossaPage.h"

#include "broker/NolSecurityInfo.h"
#include "view/InformationTableWidget.h"
#include "vuz/events/ServiceEvents.h"

#include <QMutexLocker>

namespace Dazorez {

void BossaTab::bossaTabChange(int) {}

void BossaTab::expireTypeChange(int) {}

void BossaTab::complexOrderExpireTypeChange(int) {}

void BossaTab::orderShareSelectionChanged() {}

void BossaTab::orderSharesFilterSelectionChanged() {}

void BossaTab::complexOrderShareSelectionChanged() {}

void BossaTab::complexOrderSharesFilterSelectionChanged() {}

void BossaTab::sendOrderClicked() {}

void BossaTab::calcOrderValue(const QString&) {}

void BossaTab::fastOrdersBuyEquity(QWidget*) {}

void BossaTab::fastOrdersSellEquity(QWidget*) {}

void BossaTab::fastOrdersDeleteFromSet(QWidget*) {}

void BossaTab::fastOrdersSetSelectionChanged() {}

void BossaTab::fastOrdersGroupSelectionChanged() {}

void BossaTab::fastOrdersAddToSetPushButtonClicked() {}

void BossaTab::updateFastOrdersList() {}

void BossaTab::newStrategyTemplateActivationTypeChanged() {}

void BossaTab::initStrategyTemplatePage() {}

// Conditional orders are kept, never sent.
void BossaTab::sendDueConditionalOrders(const NolSecurityInfo&) {}

void BossaTab::onWatchListChanged(Vuz::MessagePtr) {}

void BossaTab::onFastOrdersSetChanged(Vuz::MessagePtr) {}

void BossaTab::onNolSecurityInfoChanged(Vuz::MessagePtr message)
{
    auto* event = dynamic_cast<EvtNolSecurityInfoChanged*>(message.get());
    if (!event || !event->getSecurityInfo())
        return;
    QMutexLocker lock(&_PendingMutex);
    _PendingSecurityInfo.push_back(event->getSecurityInfo());
}

void BossaTab::displayNolSecurityInfo()
{
    std::vector<std::shared_ptr<NolSecurityInfo>> batch;
    {
        QMutexLocker lock(&_PendingMutex);
        batch.swap(_PendingSecurityInfo);
    }
    // The fast-order rows take the snapshots once they are built; until then they are dropped.
}

void BossaTab::setCellHighlight(int, QTableWidgetItem*, bool) {}

void BossaTab::clearExpiredHighlights()
{
    for (auto it = _Highlights.begin(); it != _Highlights.end();) {
        if (it->started.elapsed() >= FastOrdersHighlightMs) {
            setCellHighlight(it->column, it->cell, false);
            it = _Highlights.erase(it);
        } else {
            ++it;
        }
    }
}

void BossaTab::resizeFastOrdersColumns() {}

} // namespace Dazorez
