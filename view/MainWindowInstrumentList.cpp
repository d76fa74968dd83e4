#include "view/MainWindow.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataTable.h"
#include "model/Workspace.h"
#include "view/menutabs/TechnicalAnalysisTab.h"
#include "view/widgets/ShareListWidgetItem.h"
#include "vuz/events/NameEvents.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QListWidget>
#include <QSet>
#include <QStringBuilder>

// The instrument list of the technical-analysis page: its five kinds, the portfolio and set
// views, the marks of the chosen portfolio and set, and the jump to one instrument.

namespace Dazorez {

namespace {

enum Mark { PortfolioMark = 1, SetMark = 2, WatchMark = 4 };

const char* const kWatchList = "#watch";

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

std::string dataOf(const QComboBox* combo)
{
    return combo->currentData().toString().toStdString();
}

// Whether the list's filter shows that kind.
bool showsKind(const QComboBox* filter, InstrumentKind::Id kind)
{
    return filter->currentText().toStdString() == InstrumentKind::of(kind).listName();
}

ShareListWidgetItem* shareItem(QListWidgetItem* item)
{
    return static_cast<ShareListWidgetItem*>(item);
}

// The list's items by their text in lower case, the first item of each text; the lists hold
// thousands of names, so a search per marked row would not do.
QHash<QString, ShareListWidgetItem*> itemsByText(const QListWidget* list)
{
    QHash<QString, ShareListWidgetItem*> items;
    items.reserve(list->count());
    for (int i = list->count() - 1; i >= 0; --i)
        items.insert(list->item(i)->text().toLower(), shareItem(list->item(i)));
    return items;
}

ShareListWidgetItem* firstWithText(const QListWidget* list, const QString& wanted)
{
    const QList<QListWidgetItem*> found = list->findItems(wanted, Qt::MatchFixedString);
    return found.isEmpty() ? nullptr : shareItem(found.first());
}

// As the list's search for a fixed string compares: whole texts, letter case aside (texts of
// different lengths never match).
bool sameText(const QString& shown, const QString& wanted)
{
    return !wanted.isEmpty() && shown.size() == wanted.size() && shown.compare(wanted, Qt::CaseInsensitive) == 0;
}

// Keeping the instrument across a rebuild is no new selection.
void makeCurrentQuietly(QListWidget* list, QListWidgetItem* item)
{
    list->blockSignals(true);
    list->setCurrentItem(item);
    list->blockSignals(false);
}

// Most names are plain ASCII, and most items carry no mark: a hash of the name's lower-case bytes
// tells so without a lower-case copy of every name. Both sides are hashed alike.
uint asciiLowerHash(const char* begin, const char* end)
{
    uint hash = 0;
    for (const char* c = begin; c != end; ++c) {
        const char lower = (*c >= 'A' && *c <= 'Z') ? char(*c - 'A' + 'a') : *c;
        hash = hash * 31 + static_cast<unsigned char>(lower);
    }
    return hash;
}

QSet<uint> asciiKeyHashes(const QHash<QString, int>& marks)
{
    QSet<uint> hashes;
    hashes.reserve(marks.size());
    for (auto mark = marks.cbegin(); mark != marks.cend(); ++mark) {
        const QByteArray key = mark.key().toUtf8();
        hashes.insert(asciiLowerHash(key.constData(), key.constData() + key.size()));
    }
    return hashes;
}

// False only when the name cannot be among the marked names, letter case aside: an ASCII name
// whose lower-case form hashes to no marked name's hash (the lower-case form of an ASCII name is
// ASCII, so a marked name equal to it was hashed the same way). Other names are looked up.
bool mayBeMarked(const std::string& name, const QSet<uint>& asciiMarks)
{
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return asciiMarks.contains(asciiLowerHash(name.data(), name.data() + name.size()));
}

QString nameWithTicker(const std::string& name, const std::string& ticker)
{
    return text(name) + QStringLiteral(" (") + text(ticker) + QLatin1Char(')');
}

// Each picture is loaded on its first use and kept for the run; one that could not be read (the
// data folder not reachable yet) is tried again at its next use rather than left blank for good.
const QIcon& markIcon(int mark)
{
    static QIcon icons[3];
    static const QIcon none;
    const char* file = nullptr;
    QIcon* icon = nullptr;
    switch (mark) {
    case PortfolioMark: file = "data/images/portfolio_icon.png"; icon = &icons[0]; break;
    case WatchMark: file = "data/images/watchlist_icon.png"; icon = &icons[1]; break;
    case SetMark: file = "data/images/set_icon.png"; icon = &icons[2]; break;
    default: return none;
    }
    // An icon made from a missing file is not null, only empty when drawn: ask for the file.
    if (icon->isNull() && QFileInfo::exists(QString::fromLatin1(file)))
        *icon = QIcon(QString::fromLatin1(file));
    return *icon;
}

// A member of a set or of the watch list: the instrument's id and kind.
QString memberKey(const DataRow& row)
{
    return text(row[std::string("id")]) + QLatin1Char('/') + text(row[std::string("source")]);
}

void showMarks(ShareListWidgetItem* item)
{
    static const QBrush white(QColor(255, 255, 255));
    static const QBrush portfolio(QColor(200, 255, 200));
    static const QBrush set(QColor(200, 230, 255));
    const int marks = item->highlight;
    // A portfolio member shows as one even when it is also in the set.
    const int shown = (marks & PortfolioMark) ? PortfolioMark
                      : (marks & WatchMark)   ? WatchMark
                      : (marks & SetMark)     ? SetMark
                                              : 0;
    item->setBackground(shown == PortfolioMark ? portfolio : shown ? set : white);
    // An item without a picture is left without one rather than given an empty one.
    if (shown || !item->icon().isNull())
        item->setIcon(markIcon(shown));
}

} // namespace

std::string MainWindow::sourceOfFilter(const QString& filter)
{
    const InstrumentKind* kind = InstrumentKind::fromListName(filter.toStdString());
    return kind ? kind->source() : std::string();
}

void MainWindow::fillInstrumentList(const DataTable& rows, const std::string& source, bool withTicker,
                                    bool rememberSelected, const QHash<QString, int>* marks)
{
    QString remembered;
    if (rememberSelected) {
        const QList<QListWidgetItem*> selected = sharesListWidget->selectedItems();
        if (!selected.isEmpty())
            remembered = selected.first()->text();
    } else if (sharesListWidget->currentItem()) {
        remembered = sharesListWidget->currentItem()->text();
    }
    // The items get their marks and looks before they enter the list: on thousands of items the
    // list's change notices would cost more than the rest of the rebuild.
    std::vector<ShareListWidgetItem*> items;
    items.reserve(static_cast<size_t>(rows.size()));
    const QSet<uint> asciiMarks = marks ? asciiKeyHashes(*marks) : QSet<uint>();
    // A mark goes to the first item of a name only.
    QSet<QString> marked;
    // The item that was selected, found on the way rather than by a search of the full list.
    ShareListWidgetItem* rememberedItem = nullptr;
    static const std::string nameColumn("name");
    static const std::string tickerColumn("ticker");
    for (int i = 0; i < rows.size(); ++i) {
        const DataRow& row = *rows.row(i);
        const std::string& name = row[nameColumn];
        const QString shown = text(name);
        const QString tip = withTicker ? QString(shown % QLatin1String(" (") % text(row[tickerColumn]) % QLatin1Char(')'))
                                       : shown;
        auto* item = new ShareListWidgetItem(shown, withTicker ? row[tickerColumn] : std::string(), source);
        item->setToolTip(tip);
        if (marks) {
            if (!marks->isEmpty() && mayBeMarked(name, asciiMarks)) {
                const QString key = shown.toLower();
                const auto mark = marks->constFind(key);
                if (mark != marks->cend() && !marked.contains(key)) {
                    marked.insert(key);
                    item->highlight = mark.value();
                }
            }
            showMarks(item);
        }
        if (!rememberedItem && sameText(shown, remembered))
            rememberedItem = item;
        items.push_back(item);
    }
    sharesListWidget->blockSignals(true);
    sharesListWidget->clear();
    for (ShareListWidgetItem* item : items)
        sharesListWidget->addItem(item);
    sharesListWidget->blockSignals(false);
    if (rememberedItem)
        makeCurrentQuietly(sharesListWidget, rememberedItem);
}

void MainWindow::restoreCurrentItem(const QString& remembered)
{
    if (remembered.isEmpty())
        return;
    if (ShareListWidgetItem* item = firstWithText(sharesListWidget, remembered))
        makeCurrentQuietly(sharesListWidget, item);
}

QHash<QString, int> MainWindow::chosenMarks(bool portfolio, bool set)
{
    QHash<QString, int> marks;
    if (portfolio) {
        const std::string name = dataOf(taMarkPortfolioComboBox);
        if (!name.empty()) {
            const DataTablePtr content = database()->getPortfolioInstruments(name);
            const DataTable& rows = *content;
            for (int i = 0; i < rows.size(); ++i)
                marks[text((*rows.row(i))[std::string("name")]).toLower()] |= PortfolioMark;
        }
    }
    if (set) {
        const std::string name = dataOf(taMarkSetComboBox);
        if (!name.empty()) {
            const DataTablePtr content = database()->getSetContent(name);
            const std::vector<int> rowMarks = setMarksOf(*content);
            for (int i = 0; i < content->size(); ++i)
                marks[text((*content->row(i))[std::string("name")]).toLower()] |= rowMarks[static_cast<size_t>(i)];
        }
    }
    return marks;
}

std::vector<int> MainWindow::setMarksOf(const DataTable& content)
{
    // One read of the watch list instead of a question per member.
    QSet<QString> watched;
    const DataTablePtr watchContent = database()->getSetContent(kWatchList);
    const DataTable& watchList = *watchContent;
    for (int i = 0; i < watchList.size(); ++i)
        watched.insert(memberKey(*watchList.row(i)));
    std::vector<int> marks;
    marks.reserve(static_cast<size_t>(content.size()));
    for (int i = 0; i < content.size(); ++i)
        marks.push_back(watched.contains(memberKey(*content.row(i))) ? WatchMark : SetMark);
    return marks;
}

void MainWindow::updateShareListWidget(DataTablePtr data, bool updateOtherList)
{
    if (!showsKind(shareListFilterComboBox, InstrumentKind::Shares))
        return;
    std::shared_ptr<const DataTable> rows = std::move(data);
    if (!rows) {
        const QString subfilter = shareListSubfilterComboBox->currentText();
        if (subfilter == QLatin1String("Notowane"))
            rows = database()->getSharedShareList();
        else if (subfilter == QLatin1String("Archiwalne"))
            rows = database()->getArchivedShareList();
        else
            rows = database()->getSubfilterContent(subfilter.toStdString(), dataOf(shareListSubfilterComboBox));
    }
    const QHash<QString, int> marks = chosenMarks(updateOtherList, updateOtherList);
    fillInstrumentList(*rows, InstrumentKind::of(InstrumentKind::Shares).source(), true, true,
                       updateOtherList ? &marks : nullptr);
}

void MainWindow::updateShareListWidget(DataTablePtr data)
{
    updateShareListWidget(std::move(data), false);
}

void MainWindow::updateIndicesListWidget(DataTablePtr data)
{
    if (!showsKind(shareListFilterComboBox, InstrumentKind::Indices))
        return;
    if (!data)
        data = database()->getIndicesList();
    const QHash<QString, int> marks = chosenMarks(false, true);
    fillInstrumentList(*data, InstrumentKind::of(InstrumentKind::Indices).source(), false, false, &marks);
}

void MainWindow::updateNewConnectShareListWidget(DataTablePtr data)
{
    if (!showsKind(shareListFilterComboBox, InstrumentKind::NcShares))
        return;
    if (!data) {
        const QString subfilter = shareListSubfilterComboBox->currentText();
        if (subfilter == QLatin1String("Archiwalne"))
            data = database()->getArchivedNcShareList();
        else if (subfilter == QLatin1String("Notowane"))
            data = database()->getNcShareList(false);
        else
            // NewConnect shares have no further sub-filters: nothing to list.
            data = std::make_shared<DataTable>();
    }
    const QHash<QString, int> marks = chosenMarks(true, true);
    fillInstrumentList(*data, InstrumentKind::of(InstrumentKind::NcShares).source(), true, false, &marks);
}

void MainWindow::updateEtfListWidget(DataTablePtr data)
{
    if (!showsKind(shareListFilterComboBox, InstrumentKind::Etfs))
        return;
    if (!data)
        data = database()->getEtfList(false);
    const QHash<QString, int> marks = chosenMarks(false, true);
    fillInstrumentList(*data, InstrumentKind::of(InstrumentKind::Etfs).source(), false, false, &marks);
}

void MainWindow::updateFuturesListWidget(DataTablePtr data)
{
    if (!showsKind(shareListFilterComboBox, InstrumentKind::Futures))
        return;
    if (!data) {
        const QString subfilter = shareListSubfilterComboBox->currentText();
        if (subfilter == QLatin1String("Notowane"))
            data = database()->getFuturesList(false);
        else if (subfilter == QLatin1String("Archiwalne"))
            data = database()->getArchivedFuturesList();
        else
            data = database()->getFuturesListByType(dataOf(shareListSubfilterComboBox));
    }
    const QHash<QString, int> marks = chosenMarks(false, true);
    fillInstrumentList(*data, InstrumentKind::of(InstrumentKind::Futures).source(), false, false, &marks);
}

void MainWindow::updateInstrumentListWidget(const InstrumentKind& kind)
{
    switch (kind.id()) {
    case InstrumentKind::Shares:
        updateShareListWidget(nullptr, true);
        break;
    case InstrumentKind::Indices:
        updateIndicesListWidget(nullptr);
        break;
    case InstrumentKind::NcShares:
        updateNewConnectShareListWidget(nullptr);
        break;
    case InstrumentKind::Etfs:
        updateEtfListWidget(nullptr);
        break;
    case InstrumentKind::Futures:
        updateFuturesListWidget(nullptr);
        break;
    default: // the list offers no kind without an end-of-day history
        break;
    }
}

void MainWindow::rebuildGroupView(const DataTablePtr& content, int mark)
{
    const QString remembered = sharesListWidget->currentItem() ? sharesListWidget->currentItem()->text() : QString();
    sharesListWidget->blockSignals(true);
    sharesListWidget->clear();
    const DataTable& rows = *content;
    for (int i = 0; i < rows.size(); ++i) {
        const DataRow& row = *rows.row(i);
        const std::string& name = row[std::string("name")];
        const std::string& ticker = row[std::string("ticker")];
        auto* item = new ShareListWidgetItem(text(name), ticker, row[std::string("source")]);
        item->setToolTip(nameWithTicker(name, ticker));
        item->highlight = mark;
        sharesListWidget->addItem(item);
    }
    sharesListWidget->blockSignals(false);
    restoreCurrentItem(remembered);
    refreshShareListMarks();
}

void MainWindow::refreshPortfolioItems(const std::string& name, const DataTablePtr& content)
{
    if (shareListFilterComboBox->currentText() == QLatin1String("Portfele")) {
        if (dataOf(shareListSubfilterComboBox) == name)
            rebuildGroupView(content, PortfolioMark);
        return;
    }
    // The marks show the portfolio chosen to mark, whichever other portfolio changed.
    if (dataOf(taMarkPortfolioComboBox) == name)
        markPortfolioItems(content);
}

void MainWindow::refreshSetItems(const std::string& name, const DataTablePtr& content)
{
    if (shareListFilterComboBox->currentText() == QLatin1String("Koszyki")) {
        if (dataOf(shareListSubfilterComboBox) == name)
            rebuildGroupView(content, name == kWatchList ? WatchMark : SetMark);
        return;
    }
    // The marks show the set chosen to mark, whichever other set changed; a change of the watch
    // list alone may turn the chosen set's members between its two pictures.
    const std::string chosen = dataOf(taMarkSetComboBox);
    if (chosen.empty() || (name != chosen && name != kWatchList))
        return;
    const DataTablePtr chosenContent = name == chosen ? content : database()->getSetContent(chosen);
    const QHash<QString, ShareListWidgetItem*> items = itemsByText(sharesListWidget);
    for (int i = 0; i < sharesListWidget->count(); ++i)
        shareItem(sharesListWidget->item(i))->highlight &= ~(SetMark | WatchMark);
    const DataTable& rows = *chosenContent;
    const std::vector<int> marks = setMarksOf(rows);
    for (int i = 0; i < rows.size(); ++i)
        if (ShareListWidgetItem* item = items.value(text((*rows.row(i))[std::string("name")]).toLower()))
            item->highlight |= marks[static_cast<size_t>(i)];
    refreshShareListMarks();
}

void MainWindow::markItems(const DataTablePtr& content, int clearMarks, int mark)
{
    const QHash<QString, ShareListWidgetItem*> items = itemsByText(sharesListWidget);
    for (int i = 0; i < sharesListWidget->count(); ++i)
        shareItem(sharesListWidget->item(i))->highlight &= ~clearMarks;
    const DataTable& rows = *content;
    for (int i = 0; i < rows.size(); ++i)
        if (ShareListWidgetItem* item = items.value(text((*rows.row(i))[std::string("name")]).toLower()))
            item->highlight |= mark;
    refreshShareListMarks();
}

void MainWindow::markPortfolioItems(DataTablePtr content)
{
    markItems(content, PortfolioMark, PortfolioMark);
}

void MainWindow::markSetItems(const std::string& setName, DataTablePtr content)
{
    markItems(content, SetMark | WatchMark, setName == kWatchList ? WatchMark : SetMark);
}

void MainWindow::refreshShareListMarks()
{
    for (int i = 0; i < sharesListWidget->count(); ++i)
        showMarks(shareItem(sharesListWidget->item(i)));
}

std::string MainWindow::currentShareListSource() const
{
    const QString filter = shareListFilterComboBox->currentText();
    if (filter == QLatin1String("Portfele") || filter == QLatin1String("Koszyki")) {
        // With nothing selected there is no instrument to tell the kind of.
        QListWidgetItem* current = sharesListWidget->currentItem();
        return current ? shareItem(current)->source : std::string();
    }
    return sourceOfFilter(filter);
}

void MainWindow::onPortfolioContentChanged(Vuz::MessagePtr event)
{
    const std::string& name = static_cast<const EvtPortfolioContentChanged&>(*event).getName();
    refreshPortfolioItems(name, database()->getPortfolioInstruments(name));
}

void MainWindow::onSetContentChanged(Vuz::MessagePtr event)
{
    const std::string& name = static_cast<const EvtSetContentChanged&>(*event).getName();
    refreshSetItems(name, database()->getSetContent(name));
}

void MainWindow::showFilter(const char* filter, bool withSubfilter, bool archived, bool futuresGroups)
{
    shareListFilterComboBox->blockSignals(true);
    shareListFilterComboBox->setCurrentIndex(
        shareListFilterComboBox->findText(QString::fromUtf8(filter), Qt::MatchExactly | Qt::MatchCaseSensitive));
    shareListFilterComboBox->blockSignals(false);
    shareListSubfilterComboBox->blockSignals(true);
    if (withSubfilter) {
        shareListSubfilterComboBox->show();
        shareListSubfilterComboBox->clear();
        shareListSubfilterComboBox->addItem(QStringLiteral("Notowane"));
        shareListSubfilterComboBox->addItem(QStringLiteral("Archiwalne"));
        if (futuresGroups) {
            shareListSubfilterComboBox->insertSeparator(2);
            shareListSubfilterComboBox->addItem(QStringLiteral("Indeksy"), QStringLiteral("indx"));
            shareListSubfilterComboBox->addItem(QStringLiteral("Akcje"), QStringLiteral("shar"));
            shareListSubfilterComboBox->addItem(QStringLiteral("Waluty"), QStringLiteral("curn"));
        }
        shareListSubfilterComboBox->setCurrentIndex(archived ? 1 : 0);
    } else {
        shareListSubfilterComboBox->hide();
    }
    shareListSubfilterComboBox->blockSignals(false);
    // The page's own record of the filter, so that its next change starts from this one.
    optionsTaTab->setCurrentShareListFilter(QString::fromUtf8(filter));
    sharesListWidget->blockSignals(true);
}

void MainWindow::selectShareListItem(const std::string& name, const std::string& ticker, const std::string& source)
{
    if (const InstrumentKind* kind = InstrumentKind::fromSource(source)) {
        showFilter(kind->listName().c_str(), kind->hasArchive(),
                   kind->hasArchive() && kind->isArchived(*database(), name, ticker),
                   kind->id() == InstrumentKind::Futures);
        updateInstrumentListWidget(*kind);
    }
    sharesListWidget->blockSignals(false);
    if (ShareListWidgetItem* item = firstWithText(sharesListWidget, text(name)))
        sharesListWidget->setCurrentItem(item);

    std::shared_ptr<Workspace> workspace = Workspace::instance();
    if (QListWidgetItem* current = sharesListWidget->currentItem())
        workspace->setParam("ta_selected_stock", current->text().toStdString());
    workspace->setParam("ta_selected_filter", shareListFilterComboBox->currentText().toStdString());
    workspace->setParam("ta_selected_subfilter", shareListSubfilterComboBox->currentText().toStdString());
    optionsTabWidget->setCurrentWidget(optionsTaTab);
}

} // namespace Dazorez
