#pragma once

#include <QDialog>

namespace Dazorez {

// The list of securities that the broker's library quotes without delay, as the user edits it.
class UpdateStocksListDialog : public QDialog
{
    Q_OBJECT
public:
    explicit UpdateStocksListDialog(QWidget* parent = nullptr);
    ~UpdateStocksListDialog() override;
};

} // namespace Dazorez
