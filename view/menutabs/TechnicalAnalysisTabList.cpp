#include "view/menutabs/TechnicalAnalysisTab.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataTable.h"
#include "model/Workspace.h"
#include "utilities/ApplicationStatus.h"
#include "view/MainWindow.h"
#include "view/charts/StockChart.h"
#include "view/widgets/ShareListWidgetItem.h"

#include <QFontInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>

namespace Dazorez {

namespace {

const int PortfolioMark = 1;
const int SetMark = 2;
const int WatchListMark = 4;

// The pixel size of the font the forms were laid out for.
const int FormsFontPixels = 11;

bool wholeMatch(const QRegularExpression& pattern, const QString& text)
{
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() && match.capturedStart() == 0 && match.capturedLength() == text.length();
}

// Pattern of a quick search, matched against a whole item text, case ignored.
QRegularExpression searchPattern(const QString& pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

// Built-in groups (a leading "#") first, at most `builtInLimit` of them, then the user's; each
// group keeps the query's order.
void addGroups(QComboBox* combo, const DataTablePtr& rows, int builtInLimit)
{
    int builtIn = 0;
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        if (!row["name"].empty() && row["name"][0] == '#' && builtIn++ < builtInLimit)
            combo->addItem(QString::fromStdString(row["display_name"]), QString::fromStdString(row["name"]));
    }
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        if (row["name"].empty() || row["name"][0] != '#')
            combo->addItem(QString::fromStdString(row["display_name"]), QString::fromStdString(row["name"]));
    }
}

} // namespace

void TechnicalAnalysisTab::rebuildSubfilterCombo(const QString& filter)
{
    QComboBox* combo = _MainWindow->shareListSubfilterComboBox;
    combo->show();
    const QSignalBlocker blocker(combo);
    combo->clear();
    if (filter == QLatin1String("Portfele")) {
        addGroups(combo, _Database->getPortfolios(), 3);
        return;
    }
    if (filter == QLatin1String("Koszyki")) {
        addGroups(combo, _Database->getSets(), 2);
        return;
    }
    combo->addItem("Notowane");
    combo->addItem("Archiwalne");
    const InstrumentKind* kind = InstrumentKind::fromListName(filter.toStdString());
    if (kind && kind->id() == InstrumentKind::Futures) {
        combo->insertSeparator(2);
        combo->addItem("Indeksy", "indx");
        combo->addItem("Akcje", "shar");
        combo->addItem("Waluty", "curn");
    } else if (kind && kind->id() == InstrumentKind::Shares) {
        const DataTablePtr subfilters = _Database->getSubfilters();
        QStringList names;
        for (int i = 0; i < subfilters->size(); ++i)
            if ((*subfilters->row(i))["source"] == kind->source())
                names << QString::fromStdString((*subfilters->row(i))["name"]);
        if (!names.isEmpty())
            combo->insertSeparator(2);
        for (const QString& name : names)
            combo->addItem(name, QString::fromStdString(kind->source()));
    }
}

void TechnicalAnalysisTab::shareListFilterChange(int index)
{
    shareListFilterChange(index, true, true);
}

void TechnicalAnalysisTab::shareListFilterChange(int index, bool selectShare)
{
    shareListFilterChange(index, selectShare, true);
}

void TechnicalAnalysisTab::shareListFilterChange(int, bool selectShare, bool saveWorkspace)
{
    MainWindow& w = *_MainWindow;
    const QString filter = w.shareListFilterComboBox->currentText();
    const bool changed = filter != _LastShareListFilter;
    if (const InstrumentKind* kind = InstrumentKind::fromListName(filter.toStdString())) {
        // Kinds with an archive choose between listed and archived instruments.
        if (!kind->hasArchive())
            w.shareListSubfilterComboBox->hide();
        else if (changed)
            rebuildSubfilterCombo(filter);
        _LastShareListFilter = filter;
        w.updateInstrumentListWidget(*kind);
    } else if (filter == QLatin1String("Portfele") || filter == QLatin1String("Koszyki")) {
        showGroupInList(filter == QLatin1String("Portfele"), selectShare);
    }
    finishFilterChange(saveWorkspace);
}

void TechnicalAnalysisTab::showGroupInList(bool portfolios, bool selectShare)
{
    MainWindow& w = *_MainWindow;
    const QString filter = w.shareListFilterComboBox->currentText();
    if (filter != _LastShareListFilter)
        rebuildSubfilterCombo(filter);
    _LastShareListFilter = filter;

    QComboBox* subfilter = w.shareListSubfilterComboBox;
    QComboBox* mark = portfolios ? w.taMarkPortfolioComboBox : w.taMarkSetComboBox;
    if (mark->currentText() != subfilter->currentText()) {
        const QSignalBlocker blocker(mark);
        mark->setCurrentIndex(mark->findText(subfilter->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }

    QListWidget* list = w.sharesListWidget;
    const QString remembered = list->currentItem() ? list->currentItem()->text() : QString();
    const std::string name = subfilter->currentData(Qt::UserRole).toString().toStdString();
    {
        const QSignalBlocker blocker(list);
        list->clear();
        const DataTablePtr content = portfolios ? _Database->getPortfolioInstruments(name) : _Database->getSetContent(name);
        const int bit = portfolios ? PortfolioMark : (name == "#watch" ? WatchListMark : SetMark);
        for (int i = 0; i < content->size(); ++i) {
            const DataRow& row = *content->row(i);
            auto* item = new ShareListWidgetItem(QString::fromStdString(row["name"]), row["ticker"], row["source"]);
            item->highlight = bit;
            list->addItem(item);
        }
    }
    if (selectShare) {
        if (!remembered.isEmpty())
            for (int row = 0; row < list->count(); ++row)
                if (list->item(row)->text().compare(remembered, Qt::CaseInsensitive) == 0) {
                    list->setCurrentRow(row);
                    break;
                }
        if (!list->currentItem() && list->count() > 0)
            list->setCurrentRow(0);
    }
    _MainWindow->refreshShareListMarks();
}

void TechnicalAnalysisTab::finishFilterChange(bool saveWorkspace)
{
    MainWindow& w = *_MainWindow;
    w.sharesListWidget->setFocus();
    if (saveWorkspace) {
        if (QListWidgetItem* current = w.sharesListWidget->currentItem())
            _Workspace->setParam("ta_selected_stock", current->text().toStdString());
        _Workspace->setParam("ta_selected_filter", w.shareListFilterComboBox->currentText().toStdString());
        _Workspace->setParam("ta_selected_subfilter", w.shareListSubfilterComboBox->currentText().toStdString());
    }
    ApplicationStatus::instance()->setUserActivity();
}

void TechnicalAnalysisTab::filterShareList(QString text)
{
    QListWidget* list = _MainWindow->sharesListWidget;
    // The list as it stands now: the main window may have rebuilt it since the last search.
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setHidden(false);
    list->verticalScrollBar()->setValue(0);

    const QString typed = text.toUpper();
    const QRegularExpression others = searchPattern("^(?!" + typed + ").+");
    if (others.isValid())
        for (int row = 0; row < list->count(); ++row)
            if (wholeMatch(others, list->item(row)->text()))
                list->item(row)->setHidden(true);
    _QuickSearchPattern = "^" + typed + ".*";
    if (!text.isEmpty())
        _QuickSearchTimer.start(1000);
    ApplicationStatus::instance()->setUserActivity();
}

void TechnicalAnalysisTab::setShareListFilter()
{
    QListWidget* list = _MainWindow->sharesListWidget;
    const QRegularExpression pattern = searchPattern(_QuickSearchPattern);
    if (!pattern.isValid())
        return;
    for (int row = 0; row < list->count(); ++row)
        if (wholeMatch(pattern, list->item(row)->text())) {
            list->setCurrentRow(row);
            return;
        }
}

void TechnicalAnalysisTab::clearQuickSearch()
{
    _MainWindow->quickSearchTaTextLineEdit->setText(QString());
    _MainWindow->sharesListWidget->setFocus();
}

void TechnicalAnalysisTab::markPortfolioChanged()
{
    // No portfolio chosen (the marked one was removed): no item keeps its mark.
    const std::string name = _MainWindow->taMarkPortfolioComboBox->currentData(Qt::UserRole).toString().toStdString();
    _MainWindow->markPortfolioItems(name.empty() ? std::make_shared<DataTable>()
                                                 : _Database->getPortfolioInstruments(name));
}

void TechnicalAnalysisTab::markSetChanged()
{
    // No set chosen (the marked one was deleted): no item keeps its mark.
    const std::string name = _MainWindow->taMarkSetComboBox->currentData(Qt::UserRole).toString().toStdString();
    _MainWindow->markSetItems(name, name.empty() ? std::make_shared<DataTable>() : _Database->getSetContent(name));
}

void TechnicalAnalysisTab::markPortfolioOnChartChanged()
{
    const std::string name =
        _MainWindow->taMarkPortfolioOnChartComboBox->currentData(Qt::UserRole).toString().toStdString();
    if (!name.empty())
        _MainWindow->shareTaChart->setMarkedPortfolio(name);
}

// The form gives the list the width of the longest names in the forms' own font; in a larger one
// chosen in the settings the list widens as much as the font grows, so that the same names stay
// whole.
void TechnicalAnalysisTab::widenListToFont()
{
    MainWindow& w = *_MainWindow;
    const int pixels = QFontInfo(w.sharesListWidget->font()).pixelSize();
    if (pixels <= FormsFontPixels)
        return;
    for (QWidget* box : {static_cast<QWidget*>(w.taSharesListWidget), static_cast<QWidget*>(w.sharesListWidget)})
        box->setMaximumWidth(box->maximumWidth() * pixels / FormsFontPixels);
}

} // namespace Dazorez
