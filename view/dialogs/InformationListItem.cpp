#include "view/dialogs/InformationListItem.h"

#include "model/Information.h"
#include "network/ServiceRequest.h"
#include "view/dialogs/InformationDialog.h"

#include <QShowEvent>

#include <string>

namespace Dazorez {

InformationListItem::InformationListItem(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    connect(morePushButton, &QPushButton::clicked, this, &InformationListItem::moreClicked);
}

InformationListItem::~InformationListItem() = default;

void InformationListItem::setInformation(std::shared_ptr<Information> information)
{
    _Information = std::move(information);
}

void InformationListItem::showEvent(QShowEvent* event)
{
    if (_Information) {
        titleLabel->setText(QString::fromUtf8(_Information->getTitle().c_str()));
        dateLabel->setText(QString::fromStdString(_Information->getDate()));
    }
    QWidget::showEvent(event);
}

void InformationListItem::moreClicked()
{
    if (!_Information)
        return;
    InformationDialog dialog(this, Qt::FramelessWindowHint);
    dialog.setModal(true);
    // The services know two kinds of announcements; any other item is asked for without a kind.
    const int kind = _Information->getKind();
    dialog.showInformation(int64ToString(_Information->getId()), kind == 1 ? "espi" : kind == 2 ? "ebi" : "");
    dialog.raise();
    dialog.exec();
    emit dialogClosed();
}

} // namespace Dazorez
