#pragma once

#include "controller/BrokerHistoryReader.h"
#include "model/ImportReportEntry.h"
#include "ui_ImportPortfolioDialog.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"

#include <QDialog>

#include <map>
#include <string>
#include <utility>
#include <vector>

class QIODevice;

namespace Dazorez {

// Loads operations from a file into one chosen portfolio: a portfolio file of the program or a
// broker's transaction history. Offers to reset a portfolio that already holds operations (done
// by the reader with the file's storing, all or nothing), runs the reader of the chosen file kind
// and shows the result, with the report of what went wrong.
class ImportPortfolioDialog : public QDialog, public Ui::ImportPortfolioDialog, public Vuz::Receiver
{
    Q_OBJECT
public:
    explicit ImportPortfolioDialog(QWidget* parent = nullptr);
    ~ImportPortfolioDialog() override;

    // The readers, one per file kind. Each takes the open file (read-only, text mode; the caller
    // closes it), the target's internal and display names; true when the import ran through.
    bool importDzxFile(QIODevice& file, const std::string& portfolio, const std::string& displayName);
    bool importAliorCsv(QIODevice& file, const std::string& portfolio, const std::string& displayName);
    bool importBossaCsv(QIODevice& file, const std::string& portfolio, const std::string& displayName);
    bool importMBankCsv(QIODevice& file, const std::string& portfolio, const std::string& displayName);
    bool importMultibankCsv(QIODevice& file, const std::string& portfolio, const std::string& displayName);
    bool importPkoBpCsv(QIODevice& file, const std::string& portfolio, const std::string& displayName);
    bool importRBrokerCsv(QIODevice& file, const std::string& portfolio, const std::string& displayName);

    // The orders of the line keys of the broker histories read through a line map: PKO BP's and
    // mBank's (Multibank's too). The history reader holds them; these are its, under the dialog.
    static bool comparePkoLineKeys(const QString& a, const QString& b);
    static bool compareLineKeys(const QString& a, const QString& b);

    void refreshPortfolioList();
    void addOrUpdatePortfolioEntry(const std::string& name, const std::string& displayName);
    void removePortfolioEntry(const std::string& name);

    void showProgress();
    void hideProgress();

    const std::vector<ImportReportEntry>& report() const { return importReport; }

public slots:
    void importPortfolio();
    void howToExportClicked();
    void createNewPortfolio();

private:
    void onPortfoliosListChanged(Vuz::MessagePtr message);
    bool readBrokerHistory(BrokerHistoryReader::Broker broker, QIODevice& file, const std::string& portfolio);
    void setImportButtonsEnabled(bool enabled);

    // Internal name -> display name of the portfolios listed in the combo.
    std::map<std::string, std::string> portfolioEntries;
    // Imported instrument name -> (chosen name, source code), for one import.
    std::map<std::string, std::pair<std::string, std::string>> renameMemory;
    std::vector<ImportReportEntry> importReport;
    // Set by a reader that refused the file as a whole and told the user why.
    bool importRefused = false;
    // The user chose to reset the portfolio first ("Tak" and its confirmation): the reader empties
    // it in the transaction that stores the file, once the file is read, so that a refused file
    // leaves it as it was.
    bool resetFirst = false;
};

} // namespace Dazorez
