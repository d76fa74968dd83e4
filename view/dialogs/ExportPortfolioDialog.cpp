#include "view/dialogs/ExportPortfolioDialog.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "controller/userdata/DataController.h"
#include "model/DataRow.h"
#include "model/DataTable.h"
#include "platform/SystemMessageBox.h"
#include "view/dialogs/DialogBoxes.h"
#include "utilities/OwnerOnlyFile.h"
#include "view/dialogs/FileChoice.h"
#include "view/menutabs/RememberedPortfolio.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>

namespace Dazorez {

namespace {

const char* const Title = "Eksport portfela";

} // namespace

ExportPortfolioDialog::ExportPortfolioDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    connect(exportPortfolioPushButton, &QPushButton::clicked, this, &ExportPortfolioDialog::exportPortfolio);

    exportedPortfolioComboBox->clear();
    const DataTablePtr portfolios = QuotationDataServer::instance()->getPortfolios();
    // The built-in portfolios ("#default") first, each group in the table's display-name order.
    for (bool builtIn : {true, false})
        for (int i = 0; i < portfolios->size(); ++i) {
            const DataRow& row = *portfolios->row(i);
            if ((row["name"].rfind('#', 0) == 0) == builtIn)
                exportedPortfolioComboBox->addItem(QString::fromStdString(row["display_name"]));
        }
    // The portfolio last chosen on the portfolio page, else the first.
    const std::string remembered = rememberedPortfolio();
    const int index = remembered.empty() ? -1
                                         : exportedPortfolioComboBox->findText(QString::fromStdString(
                                               QuotationDataServer::instance()->getPortfolioDisplayName(remembered)));
    exportedPortfolioComboBox->setCurrentIndex(std::max(index, 0));
}

void ExportPortfolioDialog::exportPortfolio()
{
    const bool transactions = transactionsCheckBox->isChecked();
    const bool stopLosses = portfolioStopLossCheckBox->isChecked();
    const bool takeProfits = portfolioTakeProfitCheckBox->isChecked();
    const bool cash = portfolioCashCheckBox->isChecked();
    if (!transactions && !stopLosses && !takeProfits && !cash) {
        showDialogInformation(Title, "Nie wybrano żadnego elementu do eksportu");
        return;
    }
    FileRequest request;
    request.save = true;
    request.nameFilters = QStringList{"Dazorez Export File (*.dzx)"};
    request.defaultSuffix = "dzx";
    request.fileName = "portfel.dzx";
    const FileChoice choice = chooseFile(this, request);
    if (choice.path.isEmpty())
        return;
    QFile file(choice.path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate) || !restrictToOwner(file)) {
        showFileWriteFailure();
        return;
    }
    // An empty name (the display name has gone meanwhile) writes every portfolio.
    const std::string portfolio =
        QuotationDataServer::instance()->getPortfolioName(exportedPortfolioComboBox->currentText().toStdString());
    const QString text =
        DataController::instance()->exportPortfolios(transactions, stopLosses, takeProfits, cash, 4, portfolio).first;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out.setGenerateByteOrderMark(false);
    out << text;
    out.flush();
    file.close();
    showDialogInformation(Title, "Portfel został wyeksportowany pomyślnie.");
    close();
}

} // namespace Dazorez
