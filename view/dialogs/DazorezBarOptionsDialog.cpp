#include "view/dialogs/DazorezBarOptionsDialog.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/Workspace.h"
#include "utilities/ApplicationStatus.h"
#include "view/widgets/DazorezBar.h"

#include <QSignalBlocker>

#include <vector>

namespace Dazorez {

DazorezBarOptionsDialog::DazorezBarOptionsDialog(QWidget* parent)
    : DazorezBarOptionsDialog(parent, QuotationDataServer::instance())
{
}

DazorezBarOptionsDialog::DazorezBarOptionsDialog(QWidget* parent, std::shared_ptr<QuotationDataServer> database)
    : QDialog(parent)
    , _Database(std::move(database))
{
    setupUi(this);
    // The dialog opens on what the bar shows.
    const auto [type, displayName] = DazorezBar::chosenGroup(*_Database);
    if (type == "stock_set")
        setTypeComboBox->setCurrentIndex(setTypeComboBox->findText(QStringLiteral("Koszyki")));
    updateSetList();
    const int shown =
        setNameComboBox->findText(QString::fromStdString(displayName), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (shown >= 0)
        setNameComboBox->setCurrentIndex(shown);
    connect(setTypeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DazorezBarOptionsDialog::updateSetList);
    connect(okPushButton, &QPushButton::clicked, this, &DazorezBarOptionsDialog::okClicked);
}

void DazorezBarOptionsDialog::updateSetList()
{
    const QSignalBlocker blocker(setNameComboBox);
    setNameComboBox->clear();
    DataTablePtr groups;
    if (setTypeComboBox->currentText() == QStringLiteral("Portfele"))
        groups = _Database->getPortfolios();
    else if (setTypeComboBox->currentText() == QStringLiteral("Koszyki"))
        groups = _Database->getSets();
    else
        return;

    std::vector<const DataRow*> builtIn;
    std::vector<const DataRow*> own;
    for (int i = 0; i < groups->size(); ++i) {
        const DataRow* row = groups->row(i);
        ((*row)["name"].rfind('#', 0) == 0 ? builtIn : own).push_back(row);
    }
    for (const std::vector<const DataRow*>* part : {&builtIn, &own})
        for (const DataRow* row : *part)
            setNameComboBox->addItem(QString::fromStdString((*row)["display_name"]),
                                     QString::fromStdString((*row)["name"]));
}

void DazorezBarOptionsDialog::okClicked()
{
    const std::shared_ptr<Workspace> workspace = Workspace::instance();
    if (setTypeComboBox->currentText() == QStringLiteral("Portfele"))
        workspace->setParam("dazorezbar_set_type", "portfolio");
    else if (setTypeComboBox->currentText() == QStringLiteral("Koszyki"))
        workspace->setParam("dazorezbar_set_type", "stock_set");
    workspace->setParam("dazorezbar_set_name", setNameComboBox->currentText().toUtf8().toStdString());
    ApplicationStatus::instance()->setUserActivity();
    accept();
}

} // namespace Dazorez
