#include "view/dialogs/InformationListDialog.h"

#include "view/MainWindow.h"
#include "view/dialogs/InformationDialog.h"
#include "view/dialogs/InformationListItem.h"

#include <QBitmap>
#include <QPixmap>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>

namespace Dazorez {

InformationListDialog::InformationListDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    const QPixmap logo(QStringLiteral("data/images/dazorezbar_logo.png"));
    logoLabel->setPixmap(logo);
    if (!logo.isNull())
        logoLabel->setMask(logo.mask());
    const QPixmap agency(QStringLiteral("data/images/biznes_pap_logo.png"));
    papBiznesLogoPushButton->setIcon(QIcon(agency));
    papBiznesLogoPushButton->setIconSize(agency.size());
    connect(closePushButton, &QPushButton::clicked, this, &QWidget::close);
    connect(papBiznesLogoPushButton, &QPushButton::clicked, this, &InformationListDialog::showBiznesPap);

    _ItemsLayout = new QVBoxLayout(informationsWidget);
    _ItemsLayout->setContentsMargins(0, 0, 0, 0);
    // The rows stack from the top, above this spacer.
    _ItemsLayout->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

InformationListDialog::~InformationListDialog()
{
    clearItems();
}

void InformationListDialog::addInformation(const std::vector<std::shared_ptr<DayItems>>& days)
{
    clearItems();
    for (const std::shared_ptr<DayItems>& day : days) {
        if (!day)
            continue;
        for (const auto& entry : *day) {
            auto* item = new InformationListItem();
            item->setInformation(entry.second);
            _ItemsLayout->insertWidget(static_cast<int>(_Items.size()), item);
            connect(item, &InformationListItem::dialogClosed, this, &InformationListDialog::dialogClosed);
            _Items.push_back(item);
        }
    }
}

void InformationListDialog::showList()
{
    show();
    if (_Items.size() == 1)
        _Items.front()->moreClicked();
}

void InformationListDialog::dialogClosed()
{
    if (_Items.size() == 1)
        close();
}

void InformationListDialog::clearItems()
{
    for (InformationListItem* item : _Items) {
        _ItemsLayout->removeWidget(item);
        delete item;
    }
    _Items.clear();
}

void InformationListDialog::showBiznesPap()
{
    MainWindow::instance()->openLink(InformationDialog::newsAgencyAddress());
}

} // namespace Dazorez
