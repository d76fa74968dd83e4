#pragma once

#include "vuz/Message.h"
#include "vuz/Receiver.h"

#include "ui_EditAlertDialog.h"

#include <QDialog>

#include <map>
#include <string>

namespace Dazorez {

// Changes one waiting alert: its condition, active-from date, actions and note. The portfolio and
// the instrument stay; an edited stop loss or take profit becomes the user's own alert.
class EditAlertDialog : public QDialog, public Ui::EditAlertDialog, public Vuz::Receiver
{
    Q_OBJECT
public:
    explicit EditAlertDialog(QWidget* parent = nullptr);
    ~EditAlertDialog() override;

    void selectPortfolio(const std::string& name);
    // Loads the stored alert into the form.
    void setAlert(const std::string& alertId);

    const std::string& alertId() const { return m_alertId; }
    const std::string& alertType() const { return m_alertType; }

public slots:
    void getPriceButtonClicked();
    void editButtonClicked();

private:
    void onPortfoliosListChanged(Vuz::MessagePtr message);
    // The refill's steps: the portfolio's entry appended, or renamed when there is one; removed.
    void addPortfolioItem(const std::string& name, const std::string& displayName);
    void removePortfolioItem(const std::string& name);

    std::map<std::string, std::string> m_portfolios;
    std::string m_alertId;
    std::string m_alertType;
};

} // namespace Dazorez
