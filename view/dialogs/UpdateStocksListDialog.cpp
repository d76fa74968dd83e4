#include "view/dialogs/UpdateStocksListDialog.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "utilities/PolishOrder.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/widgets/ShareListWidgetItem.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"

#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalBlocker>

#include <memory>

namespace Dazorez {

namespace {

const char* const PortfoliosGroup = "Portfele";
const char* const SetsGroup = "Koszyki";
const char* const ListedSubfilter = "Notowane";
const char* const ArchivedSubfilter = "Archiwalne";

// The program makes two sets and three portfolios of its own (names beginning with "#"); only that
// many of them, the first by display name, are offered, ahead of the user's.
constexpr int BuiltInSetsOffered = 2;
constexpr int BuiltInPortfoliosOffered = 3;

const char* const LimitText = "Przekroczono limit walorów obsługiwanych przez NOL3.";

const QColor PortfolioBackground(200, 255, 200);
const QColor SetBackground(200, 230, 255);

bool isBuiltIn(const std::string& name)
{
    return name.rfind('#', 0) == 0;
}

// Loaded on first use and kept; a picture that could not be read (no data folder beside the
// program at that moment) is tried again next time instead of staying blank for the whole run.
const QIcon& listIcon(QIcon& cache, const char* path)
{
    if (cache.isNull()) {
        const QPixmap picture(QString::fromLatin1(path));
        if (!picture.isNull())
            cache = QIcon(picture);
    }
    return cache;
}

const QIcon& portfolioIcon()
{
    static QIcon icon;
    return listIcon(icon, "data/images/portfolio_icon.png");
}

const QIcon& watchListIcon()
{
    static QIcon icon;
    return listIcon(icon, "data/images/watchlist_icon.png");
}

Stock entryOf(const QListWidgetItem& item)
{
    const auto& share = static_cast<const ShareListWidgetItem&>(item);
    return Stock(std::string(), share.text().toStdString(), share.ticker, share.source);
}

DataTablePtr archivedList(QuotationDataServer& db, const InstrumentKind& kind)
{
    return kind.id() == InstrumentKind::NcShares ? db.getArchivedNcShareList() : db.getArchivedShareList();
}

} // namespace

UpdateStocksListDialog::UpdateStocksListDialog(QWidget* parent, FirstFill firstFill) : QDialog(parent)
{
    setupUi(this);
    setName("UpdateStocksListDialog");
    Vuz::Engine::instance()->registerReceiver(this);

    connect(quickSearchTextLineEdit, &QLineEdit::textChanged, this, &UpdateStocksListDialog::filterShareList);
    connect(shareListFilterComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &UpdateStocksListDialog::updateShareList);
    connect(shareListSubfilterComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &UpdateStocksListDialog::updateShareList);
    connect(moveRightSelectedPushButton, &QPushButton::clicked, this, &UpdateStocksListDialog::moveRightSelected);
    connect(moveRightAllPushButton, &QPushButton::clicked, this, &UpdateStocksListDialog::moveRightAll);
    connect(moveLeftSelectedPushButton, &QPushButton::clicked, this, &UpdateStocksListDialog::moveLeftSelected);
    connect(moveLeftAllPushButton, &QPushButton::clicked, this, &UpdateStocksListDialog::moveLeftAll);
    connect(savePushButton, &QPushButton::clicked, this, &UpdateStocksListDialog::saveClicked);

    subscribe<EvtBossaUpdateStocksListChanged>(&UpdateStocksListDialog::onBossaUpdateStocksListChanged);

    showLimitCount();
    if (firstFill == FirstFill::AtOnce)
        updateShareList();
}

UpdateStocksListDialog::~UpdateStocksListDialog() = default;

void UpdateStocksListDialog::showEvent(QShowEvent* event)
{
    if (_StoredListChanged)
        loadStoredList();
    if (sharesListWidget->count() == 0)
        updateShareList();
    QDialog::showEvent(event);
}

void UpdateStocksListDialog::updateShareList()
{
    const QString group = shareListFilterComboBox->currentText();
    rebuildSubfilter(group);
    _LastGroup = group;
    fillShareList(group);

    _HiddenItems.clear();
    quickSearchTextLineEdit->setText(QString());
    sharesListWidget->setFocus(Qt::OtherFocusReason);
}

void UpdateStocksListDialog::rebuildSubfilter(const QString& group)
{
    const InstrumentKind* kind = InstrumentKind::fromListName(group.toStdString());
    // A kind without an archive has nothing to choose from: the box is hidden with whatever it held.
    if (kind && !kind->hasArchive()) {
        shareListSubfilterComboBox->setVisible(false);
        return;
    }
    if (group == _LastGroup)
        return;

    shareListSubfilterComboBox->setVisible(true);
    const QSignalBlocker blocker(shareListSubfilterComboBox);
    shareListSubfilterComboBox->clear();
    QuotationDataServer& db = *QuotationDataServer::instance();
    if (kind) {
        shareListSubfilterComboBox->addItem(QString::fromUtf8(ListedSubfilter));
        shareListSubfilterComboBox->addItem(QString::fromUtf8(ArchivedSubfilter));
        if (kind->id() != InstrumentKind::Shares)
            return;
        const DataTablePtr subfilters = db.getSubfilters();
        bool separated = false;
        for (int i = 0; i < subfilters->size(); ++i) {
            const DataRow& row = *subfilters->row(i);
            if (row["source"] != kind->source())
                continue;
            if (!separated) {
                shareListSubfilterComboBox->insertSeparator(2);
                separated = true;
            }
            shareListSubfilterComboBox->addItem(QString::fromStdString(row["name"]),
                                                QString::fromStdString(kind->source()));
        }
        return;
    }

    const bool sets = group == QString::fromUtf8(SetsGroup);
    if (!sets && group != QString::fromUtf8(PortfoliosGroup))
        return;
    const DataTablePtr groups = sets ? db.getSets() : db.getPortfolios();
    const int builtInOffered = sets ? BuiltInSetsOffered : BuiltInPortfoliosOffered;
    std::vector<const DataRow*> offered;
    for (int i = 0; i < groups->size() && static_cast<int>(offered.size()) < builtInOffered; ++i)
        if (isBuiltIn((*groups->row(i))["name"]))
            offered.push_back(groups->row(i));
    for (int i = 0; i < groups->size(); ++i)
        if (!isBuiltIn((*groups->row(i))["name"]))
            offered.push_back(groups->row(i));
    for (const DataRow* row : offered)
        shareListSubfilterComboBox->addItem(QString::fromStdString((*row)["display_name"]),
                                            QString::fromStdString((*row)["name"]));
}

void UpdateStocksListDialog::fillShareList(const QString& group)
{
    QuotationDataServer& db = *QuotationDataServer::instance();
    const QString subfilter = shareListSubfilterComboBox->currentText();
    const std::string chosen = shareListSubfilterComboBox->currentData().toString().toStdString();

    std::shared_ptr<const DataTable> rows;
    // The ticker and source every item gets; a group of several kinds reads them from its rows.
    std::string source;
    bool tickers = true;
    if (const InstrumentKind* kind = InstrumentKind::fromListName(group.toStdString())) {
        source = kind->source();
        tickers = kind->hasTicker();
        if (!kind->hasArchive())
            rows = kind->list(db, true);
        else if (!chosen.empty())
            rows = db.getSubfilterContent(subfilter.toStdString(), chosen);
        else if (subfilter == QString::fromUtf8(ArchivedSubfilter))
            rows = archivedList(db, *kind);
        else
            rows = kind->listed(db);
    } else if (group == QString::fromUtf8(SetsGroup)) {
        rows = db.getSetContent(chosen);
    } else if (group == QString::fromUtf8(PortfoliosGroup)) {
        rows = db.getPortfolioInstruments(chosen);
    } else {
        rows = std::make_shared<DataTable>();
    }

    const QString previous = sharesListWidget->currentItem() ? sharesListWidget->currentItem()->text() : QString();
    // The hidden items go with the list.
    _HiddenItems.clear();
    sharesListWidget->clear();
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        sharesListWidget->addItem(new ShareListWidgetItem(QString::fromStdString(row["name"]),
                                                          tickers ? row["ticker"] : std::string(),
                                                          source.empty() ? row["source"] : source));
    }
    QListWidgetItem* current = sharesListWidget->count() > 0 ? sharesListWidget->item(0) : nullptr;
    if (!previous.isEmpty()) {
        // Names that differ only in case are different securities: the one chosen before stays chosen.
        const QList<QListWidgetItem*> found =
            sharesListWidget->findItems(previous, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (!found.isEmpty())
            current = found.first();
    }
    if (current)
        sharesListWidget->setCurrentItem(current);
    highlightShareList();
}

void UpdateStocksListDialog::highlightShareList()
{
    QuotationDataServer& db = *QuotationDataServer::instance();
    const QString group = shareListFilterComboBox->currentText();
    const std::string chosen = shareListSubfilterComboBox->currentData().toString().toStdString();
    const bool portfolio = group == QString::fromUtf8(PortfoliosGroup);
    const bool set = group == QString::fromUtf8(SetsGroup);
    for (int i = 0; i < sharesListWidget->count(); ++i) {
        auto* item = static_cast<ShareListWidgetItem*>(sharesListWidget->item(i));
        const std::string name = item->text().toStdString();
        if (portfolio && db.isInPortfolio(chosen, name, item->ticker, item->source)) {
            item->setBackground(QBrush(PortfolioBackground));
            item->setIcon(portfolioIcon());
        } else if (set
                   && (db.isInWatchList(name, item->ticker, item->source)
                       || db.isInSet(chosen, name, item->ticker, item->source))) {
            item->setBackground(QBrush(SetBackground));
            item->setIcon(watchListIcon());
        } else {
            item->setBackground(QBrush(Qt::white));
            item->setIcon(QIcon());
        }
    }
}

void UpdateStocksListDialog::filterShareList(const QString& text)
{
    for (QListWidgetItem* item : _HiddenItems)
        if (item->listWidget())
            item->setHidden(false);
    _HiddenItems.clear();
    sharesListWidget->verticalScrollBar()->setValue(0);

    // The typed text goes into the patterns as it stands: a dot matches any letter, and a text that
    // makes no valid pattern matches nothing, so nothing is hidden.
    const QString typed = text.toUpper();
    for (QListWidgetItem* item : sharesListWidget->findItems("^(?!" + typed + ").+", Qt::MatchRegularExpression)) {
        item->setHidden(true);
        _HiddenItems.push_back(item);
    }
    const QList<QListWidgetItem*> found = sharesListWidget->findItems("^" + typed + ".+", Qt::MatchRegularExpression);
    if (!found.isEmpty())
        sharesListWidget->setCurrentItem(found.first());
}

void UpdateStocksListDialog::keyPressEvent(QKeyEvent* event)
{
    // Typing anywhere in the dialog goes to the quick search; the dialog's own keys (Escape
    // closing it, Enter pressing a button) are never used.
    if (quickSearchTextLineEdit->hasFocus())
        return;
    quickSearchTextLineEdit->setFocus(Qt::OtherFocusReason);
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   event->count());
    QCoreApplication::sendEvent(quickSearchTextLineEdit, &copy);
}

void UpdateStocksListDialog::moveRightSelected()
{
    const QListWidgetItem* item = sharesListWidget->currentItem();
    if (!item) {
        showDialogInformation("Nie wybrano żadnej spółki.");
        return;
    }
    const Stock entry = entryOf(*item);
    if (_WorkingList.count(entry) > 0) {
        showDialogInformation("Wybrany walor jest już na liście aktualizowanych spółek.");
        return;
    }
    if (static_cast<int>(_WorkingList.size()) >= Limit) {
        showDialogInformation(LimitText);
        return;
    }
    _WorkingList.insert(entry);
    refreshUpdateStocksList();
}

void UpdateStocksListDialog::moveRightAll()
{
    std::set<Stock> copy = _WorkingList;
    for (int i = 0; i < sharesListWidget->count(); ++i) {
        // Checked before the item is looked at: the move is all or nothing, and a list at the
        // limit takes nothing more even where every remaining item is on it already.
        if (static_cast<int>(copy.size()) >= Limit) {
            showDialogInformation(LimitText);
            return;
        }
        copy.insert(entryOf(*sharesListWidget->item(i)));
    }
    if (copy.size() != _WorkingList.size()) {
        _WorkingList.swap(copy);
        refreshUpdateStocksList();
    }
}

void UpdateStocksListDialog::moveLeftSelected()
{
    const QListWidgetItem* item = updateStocksListWidget->currentItem();
    if (!item) {
        showDialogInformation("Nie wybrano żadnej spółki.");
        return;
    }
    if (_WorkingList.erase(entryOf(*item)) > 0)
        refreshUpdateStocksList();
}

void UpdateStocksListDialog::moveLeftAll()
{
    _WorkingList.clear();
    refreshUpdateStocksList();
}

void UpdateStocksListDialog::refreshUpdateStocksList()
{
    updateStocksListWidget->setUpdatesEnabled(false);
    updateStocksListWidget->clear();
    // The set keeps each entry once; the list shows them in Polish order, as the stored list reads.
    std::vector<const Stock*> entries;
    std::vector<std::string> names;
    for (const Stock& entry : _WorkingList) {
        entries.push_back(&entry);
        names.push_back(entry.getName());
    }
    for (const int i : polishOrder(names)) {
        const Stock& entry = *entries[static_cast<size_t>(i)];
        updateStocksListWidget->addItem(
            new ShareListWidgetItem(QString::fromStdString(entry.getName()), entry.getTicker(), entry.getSource()));
    }
    showLimitCount();
    updateStocksListWidget->setUpdatesEnabled(true);
}

void UpdateStocksListDialog::showLimitCount()
{
    nol3LimitLabel->setText(QStringLiteral("%L1/100").arg(static_cast<int>(_WorkingList.size())));
}

void UpdateStocksListDialog::saveClicked()
{
    std::vector<std::shared_ptr<Stock>> stocks;
    stocks.reserve(_WorkingList.size());
    for (const Stock& entry : _WorkingList)
        stocks.push_back(std::make_shared<Stock>(entry));
    // Stores and announces the list even when it is empty: the broker page clears its filter then.
    QuotationDataServer::instance()->setBossaUpdateStocksList(stocks);
    close();
}

void UpdateStocksListDialog::onBossaUpdateStocksListChanged(Vuz::MessagePtr)
{
    if (!isVisible()) {
        _StoredListChanged = true;
        return;
    }
    loadStoredList();
}

void UpdateStocksListDialog::loadStoredList()
{
    _StoredListChanged = false;
    const DataTablePtr stored = QuotationDataServer::instance()->getBossaUpdateStocksList();
    updateStocksListWidget->setUpdatesEnabled(false);
    updateStocksListWidget->clear();
    _WorkingList.clear();
    for (int i = 0; i < stored->size(); ++i) {
        const DataRow& row = *stored->row(i);
        _WorkingList.insert(Stock(std::string(), row["name"], row["ticker"], row["source"]));
        updateStocksListWidget->addItem(
            new ShareListWidgetItem(QString::fromStdString(row["name"]), row["ticker"], row["source"]));
    }
    updateStocksListWidget->setUpdatesEnabled(true);
    showLimitCount();
}

} // namespace Dazorez
