#pragma once

#include "ui_InformationListItem.h"

#include <QWidget>

#include <memory>

namespace Dazorez {

class Information;

// One row of the news list: headline, publication date and the button that opens the item's page.
class InformationListItem : public QWidget, public Ui_InformationListItem
{
    Q_OBJECT
public:
    explicit InformationListItem(QWidget* parent = nullptr);
    ~InformationListItem() override;

    // The row keeps its item alive, whatever later happens to the news set.
    void setInformation(std::shared_ptr<Information> information);
    const std::shared_ptr<Information>& getInformation() const { return _Information; }

signals:
    // The item's page, opened from this row, was closed.
    void dialogClosed();

public slots:
    void moreClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::shared_ptr<Information> _Information;
};

} // namespace Dazorez
