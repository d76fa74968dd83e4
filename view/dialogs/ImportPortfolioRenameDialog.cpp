#include "view/dialogs/ImportPortfolioRenameDialog.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "model/DataTable.h"
#include "platform/gui/ProgramStyle.h"
#include "utilities/ApplicationStatus.h"
#include "view/MainWindow.h"
#include "view/dialogs/DialogBoxes.h"

#include <QRegularExpression>
#include <QSignalBlocker>

namespace Dazorez {

namespace {

// The list offers the kinds a portfolio's company can be renamed to: those with a ticker.
const InstrumentKind* chosenKind(const QComboBox& filter)
{
    const InstrumentKind* kind = InstrumentKind::fromListName(filter.currentText().toStdString());
    return kind && kind->hasTicker() ? kind : nullptr;
}

} // namespace

ImportPortfolioRenameDialog::ImportPortfolioRenameDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    sendBugPushButton->setIcon(QIcon("data/images/send_bug_report_icon.png"));
    sendBugPushButton->setIconSize(QSize(80, 20));
    sendBugPushButton->setToolTip(
        QString::fromUtf8("Kliknij ten przycisk, aby wysłać informacje o błędzie do autorów programu Dazorez."));
    connect(renamePushButton, &QPushButton::clicked, this, &ImportPortfolioRenameDialog::renameClicked);
    connect(ignorePushButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(sendBugPushButton, &QPushButton::clicked, this, &ImportPortfolioRenameDialog::sendErrorClicked);
    connect(shareListFilterComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ImportPortfolioRenameDialog::shareListFilterChange);
    connect(sharesListWidget, &QListWidget::itemSelectionChanged, this,
            &ImportPortfolioRenameDialog::shareListSelectionChanged);
    connect(quickSearchTaTextLineEdit, &QLineEdit::textChanged, this, &ImportPortfolioRenameDialog::filterShareList);
    newStockNameLabel->clear();
    // The names stand in a 14-point bold font, each label only as high as the font: the accents
    // over capitals ("Ż", "Ó") rise above that. The labels take the room of the accents.
    for (QLabel* name : {oldStockNameLabel, newStockNameLabel})
        name->setMinimumHeight(textLineHeight(name->font()));
    shareListFilterChange(0);
}

void ImportPortfolioRenameDialog::setOldName(const std::string& name)
{
    oldName = name;
    oldStockNameLabel->setText(QString::fromStdString(name));
    suggestMatch(name);
}

void ImportPortfolioRenameDialog::shareListFilterChange(int)
{
    hiddenItems.clear();
    QuotationDataServer& server = *QuotationDataServer::instance();
    const InstrumentKind* kind = chosenKind(*shareListFilterComboBox);
    const DataTablePtr instruments = kind ? kind->list(server, true) : DataTablePtr();
    {
        const QSignalBlocker blocker(sharesListWidget);
        sharesListWidget->clear();
        for (int i = 0; instruments && i < instruments->size(); ++i)
            sharesListWidget->addItem(QString::fromStdString((*instruments->row(i))["name"]));
    }
    sharesListWidget->setFocus();
    suggestMatch(oldName);
    ApplicationStatus::instance()->setUserActivity();
}

void ImportPortfolioRenameDialog::suggestMatch(const std::string& name)
{
    if (name.empty())
        return;
    const QString whole = QString::fromStdString(name);
    QString prefix;
    if (whole.endsWith("-NC")) {
        // Switching the market refills the list and runs this suggestion for the new list first.
        shareListFilterComboBox->setCurrentIndex(shareListFilterComboBox->findText(
            QString::fromStdString(InstrumentKind::of(InstrumentKind::NcShares).listName())));
        prefix = whole.left(whole.size() - 4);
    } else {
        prefix = whole.left(whole.size() - 1);
    }
    QList<QListWidgetItem*> found;
    for (;;) {
        const DataTablePtr renames = QuotationDataServer::instance()->getRenameListEntries(prefix.toStdString());
        if (renames && renames->size() > 0) {
            const DataRow& row = *renames->row(0);
            const std::string& source = row["dest_source"];
            const InstrumentKind* kind = InstrumentKind::fromSource(source);
            const std::string market = kind && kind->hasTicker() ? kind->listName() : std::string();
            showDialogInformation("Prawdopodobnie spółka " + prefix.toStdString() + " zmieniła nazwę na "
                                  + row["dest_name"] + market
                                  + ". Upewnij się, że tak się stało i wybierz odpowiednią spółkę z listy obok.");
        }
        for (int i = 0; i < sharesListWidget->count(); ++i)
            if (sharesListWidget->item(i)->text().startsWith(prefix, Qt::CaseInsensitive))
                found.append(sharesListWidget->item(i));
        const QString next = whole.left(prefix.size() - 1);
        if (!found.isEmpty() || next.isEmpty() || prefix.isEmpty())
            break;
        prefix = next;
    }
    if (!found.isEmpty())
        sharesListWidget->setCurrentItem(found.first());
}

void ImportPortfolioRenameDialog::filterShareList(QString text)
{
    for (QListWidgetItem* item : hiddenItems)
        item->setHidden(false);
    hiddenItems.clear();
    sharesListWidget->scrollToTop();
    // The typed text goes into the patterns as it stands: its special characters act as such,
    // and a pattern that does not compile hides and selects nothing.
    const QString typed = text.toUpper();
    const QRegularExpression hide("^(?!" + typed + ").+$", QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression pick("^" + typed + ".+$", QRegularExpression::CaseInsensitiveOption);
    if (hide.isValid())
        for (int i = 0; i < sharesListWidget->count(); ++i) {
            QListWidgetItem* item = sharesListWidget->item(i);
            if (hide.match(item->text()).hasMatch()) {
                item->setHidden(true);
                hiddenItems.push_back(item);
            }
        }
    if (pick.isValid())
        for (int i = 0; i < sharesListWidget->count(); ++i)
            if (pick.match(sharesListWidget->item(i)->text()).hasMatch()) {
                sharesListWidget->setCurrentItem(sharesListWidget->item(i));
                break;
            }
    ApplicationStatus::instance()->setUserActivity();
}

void ImportPortfolioRenameDialog::shareListSelectionChanged()
{
    if (QListWidgetItem* item = sharesListWidget->currentItem())
        newStockNameLabel->setText(item->text());
}

void ImportPortfolioRenameDialog::renameClicked()
{
    QListWidgetItem* item = sharesListWidget->currentItem();
    if (!item) {
        showDialogInformation("Import portfela", "Nie wybrano, żadnej spółki z listy.");
        return;
    }
    chosenName = item->text().toStdString();
    const InstrumentKind* kind = chosenKind(*shareListFilterComboBox);
    chosenSource = (kind ? *kind : InstrumentKind::of(InstrumentKind::Shares)).source();
    useForRest = useForRestOpCheckBox->isChecked();
    accept();
}

void ImportPortfolioRenameDialog::sendErrorClicked()
{
    MainWindow::instance()->showSendBugReportDialog(
        "Podczas importu portfela spółka \"" + oldName
        + "\" nie została odnaleziona w bazie programu, nie ma jej również na liście pod inną nazwą.");
}

} // namespace Dazorez
