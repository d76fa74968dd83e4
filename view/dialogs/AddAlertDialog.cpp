#include "view/dialogs/AddAlertDialog.h"

#include "controller/AlertAction.h"
#include "controller/AlertExpression.h"
#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/DayText.h"
#include "utilities/NumberText.h"
#include "view/InstrumentMemberships.h"
#include "view/dialogs/AlertDialogSupport.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/widgets/MondayCalendar.h"
#include "view/widgets/ShareListWidgetItem.h"
#include "vuz/events/ChangeEvents.h"
#include "vuz/events/NameEvents.h"

#include <QScrollBar>

#include <algorithm>
#include <cassert>

namespace Dazorez {

QString AddAlertDialog::_LastGroup = QString::fromStdString(InstrumentKind::of(InstrumentKind::Shares).listName());

namespace {

const char* const Title = "Dazorez - Dodaj alert";

// Every row of a list of one kind gets the kind's source (and no ticker where the kind has none).
// The kind whose list a group shows: the groups bear the list names of the kinds an alert can watch.
const InstrumentKind* groupKind(const QString& group)
{
    const InstrumentKind* kind = InstrumentKind::fromListName(group.toStdString());
    return kind && kind->inPortfolios() ? kind : nullptr;
}

bool isGroupOf(const QString& group, InstrumentKind::Id id)
{
    return group.toStdString() == InstrumentKind::of(id).listName();
}

DataTablePtr ofKind(DataTablePtr rows, const InstrumentKind& kind)
{
    for (int i = 0; i < rows->size(); ++i) {
        DataRow& row = *rows->row(i);
        row.set("source", kind.source());
        if (!kind.hasTicker())
            row.set("ticker", "");
    }
    return rows;
}

} // namespace

AddAlertDialog::AddAlertDialog(QWidget* parent) : PortfolioDialogFrame(parent, "AddAlertDialog")
{
    setupUi(this);
    connect(getPricePushButton, &QPushButton::clicked, this, &AddAlertDialog::getPriceButtonClicked);
    connect(addPushButton, &QPushButton::clicked, this, &AddAlertDialog::addButtonClicked);
    connect(shareListFilterComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AddAlertDialog::updateShareList);
    connect(shareListSubfilterComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AddAlertDialog::updateShareList);
    FrameBehaviour behaviour;
    behaviour.keyExempt = noteTextEdit;
    behaviour.unmatchedSearchKeepsCurrent = true;
    setFrameBehaviour(behaviour);
    // The portfolio combo's changes reach updateShareList through the frame.
    attachFrame(currentPortfolioComboBox, sharesListWidget, quickSearchTextLineEdit);

    subscribe<EvtPortfolioContentChanged>(&AddAlertDialog::onPortfolioContentChanged);
    subscribe<EvtEtfListChanged>(&AddAlertDialog::onEtfListChanged);
    subscribe<EvtFuturesListChanged>(&AddAlertDialog::onFuturesListChanged);
    initializeWidgets();
    subscribe<EvtShareListChanged>(&AddAlertDialog::onShareListChanged);
    subscribe<EvtNcShareListChanged>(&AddAlertDialog::onNcShareListChanged);
    subscribe<EvtWatchListChanged>(&AddAlertDialog::onWatchListChanged);
    sharesListWidget->setFocus(Qt::OtherFocusReason);
}

AddAlertDialog::~AddAlertDialog() = default;

void AddAlertDialog::initializeWidgets()
{
    alertActiveToLabel->hide();
    alertActiveToDateEdit->hide();
    alertActiveFromDateEdit->setDate(today());
    startWeeksOnMonday(*alertActiveFromDateEdit);
    shareListSubfilterComboBox->show();
    {
        const QSignalBlocker blocker(shareListSubfilterComboBox);
        shareListSubfilterComboBox->clear();
        shareListSubfilterComboBox->addItems({QStringLiteral("Notowane"), QStringLiteral("Archiwalne")});
    }
    refreshShareListMarks();
    dateEdit->setDate(today());
    startWeeksOnMonday(*dateEdit);
}

QString AddAlertDialog::group() const
{
    return shareListFilterComboBox->currentText();
}

void AddAlertDialog::currentPortfolioChanged()
{
    updateShareList();
}

void AddAlertDialog::updateShareList()
{
    const QString chosen = group();
    const InstrumentKind* kind = groupKind(chosen);
    // Kinds with archived instruments offer listed and archived ones apart.
    const bool withSubfilter = kind && kind->hasArchive();
    assert((kind || chosen == "Obserwowane" || chosen == "Portfel") && "the group list holds six groups");
    shareListSubfilterComboBox->setVisible(withSubfilter);
    if (withSubfilter && chosen != _LastGroup) {
        const QSignalBlocker blocker(shareListSubfilterComboBox);
        shareListSubfilterComboBox->clear();
        shareListSubfilterComboBox->addItems({QStringLiteral("Notowane"), QStringLiteral("Archiwalne")});
    }
    _LastGroup = chosen;
    _UserRefill = true;
    refreshShareList(currentPortfolio());
    _UserRefill = false;
}

DataTablePtr AddAlertDialog::shareListRows(const std::string& portfolio)
{
    QuotationDataServer& server = *QuotationDataServer::instance();
    const QString chosen = group();
    const bool archived = shareListSubfilterComboBox->currentText() == QStringLiteral("Archiwalne");
    if (const InstrumentKind* kind = groupKind(chosen)) {
        // The futures group shows the subfilter, yet lists the contracts being traded whichever is
        // chosen; a kind without an archive lists every instrument it has.
        DataTablePtr rows =
            archived && kind->id() != InstrumentKind::Futures ? kind->archivedList(server) : DataTablePtr();
        if (!rows)
            rows = kind->list(server, !kind->hasArchive());
        return ofKind(rows, *kind);
    }
    if (chosen == "Obserwowane") {
        // Alerts watch shares and NewConnect shares of the list; its indices, futures and ETFs
        // are left out.
        const DataTablePtr all = server.getWatchListContent();
        auto rows = std::make_shared<DataTable>();
        for (int i = 0; i < all->size(); ++i) {
            const DataRow& row = *all->row(i);
            const InstrumentKind* kind = InstrumentKind::fromSource(row["source"]);
            if (!kind || kind->id() == InstrumentKind::Shares || kind->id() == InstrumentKind::NcShares)
                *rows->addRow() = row;
        }
        return rows;
    }
    return server.getPortfolioSummary(portfolio);
}

void AddAlertDialog::refillEnded()
{
    refreshShareListMarks();
    fitListToNames();
    if (!_UserRefill)
        return;
    clearInputs();
    sharesListWidget->setFocus(Qt::OtherFocusReason);
    ApplicationStatus::instance()->setUserActivity();
}

void AddAlertDialog::showEvent(QShowEvent* event)
{
    PortfolioDialogFrame::showEvent(event);
    fitListToNames();
}

void AddAlertDialog::fitListToNames()
{
    if (!isVisible())
        return;
    // The column only grows, so that the dialog does not change its width with every group.
    const int widest = 260;
    const int needed = sharesListWidget->sizeHintForColumn(0) + 2 * sharesListWidget->frameWidth() +
                       sharesListWidget->verticalScrollBar()->sizeHint().width() + 2;
    const int width = std::min(widest, needed);
    if (width > widget_3->maximumWidth()) {
        widget_3->setMaximumWidth(width);
        widget_3->setMinimumWidth(width);
    }
}

void AddAlertDialog::fillGroupList()
{
    refreshShareList(currentPortfolio());
}

void AddAlertDialog::fillPortfolioShareList(const std::string& portfolio)
{
    if (group() != "Portfel")
        refreshShareListMarks();
    else if (portfolio == currentPortfolio())
        fillGroupList();
}

void AddAlertDialog::refreshShareListMarks()
{
    static const QIcon portfolioIcon(QStringLiteral("data/images/portfolio_icon.png"));
    static const QIcon watchListIcon(QStringLiteral("data/images/watchlist_icon.png"));
    const InstrumentMemberships memberships(*QuotationDataServer::instance(), currentPortfolio());
    for (int i = 0; i < sharesListWidget->count(); ++i) {
        auto* item = static_cast<ShareListWidgetItem*>(sharesListWidget->item(i));
        const std::string name = item->text().toStdString();
        if (memberships.isInPortfolio(name, item->ticker, item->source)) {
            item->setBackground(QColor(200, 255, 200));
            item->setIcon(portfolioIcon);
        } else if (memberships.isInWatchList(name, item->ticker, item->source)) {
            item->setBackground(QColor(200, 230, 255));
            item->setIcon(watchListIcon);
        } else {
            item->setBackground(QColor(255, 255, 255));
            item->setIcon(QIcon());
        }
    }
}

void AddAlertDialog::clearInputs()
{
    alertParam1ValueLineEdit->clear();
    PortfolioDialogFrame::clearInputs();
    noteTextEdit->clear();
    dialogAlertCheckBox->setChecked(false);
    soundAlertCheckBox->setChecked(false);
}

void AddAlertDialog::getPriceButtonClicked()
{
    if (!checkChosenInstrument())
        return;
    const ChosenInstrument instrument = chosenInstrument();
    lookUpAlertPrice(instrument.name, instrument.ticker, instrument.source, dateEdit->date(), *alertParam1ValueLineEdit);
}

void AddAlertDialog::addButtonClicked()
{
    if (!checkChosenInstrument())
        return;
    const ChosenInstrument instrument = chosenInstrument();
    const std::string expression =
        typedAlertExpression(Title, *alertParam1ComboBox, *alertParam1OperatorComboBox, *alertParam1ValueLineEdit);
    if (expression.empty())
        return;
    const std::string date = dayText(alertActiveFromDateEdit->date());
    QuotationDataServer& server = *QuotationDataServer::instance();
    bool activated = false;
    if (server.isAlertConditionMet(instrument.name, instrument.ticker, instrument.source, expression, date)) {
        if (!askDialogQuestion(Title, "Alert o podanych parametrach zostanie od razu aktywowany.\n\n"
                                      "Czy na pewno chcesz go dodać z podanymi parametrami?"))
            return;
        activated = true;
    }
    server.addAlert(currentPortfolio(), instrument.name, instrument.ticker, instrument.source, "user", date, expression,
                    dialogAlertCheckBox->isChecked(), soundAlertCheckBox->isChecked(), false, false,
                    noteTextEdit->toPlainText().toUtf8().toStdString(), activated);
    ApplicationStatus::instance()->setUserActivity();
    accept();
}

void AddAlertDialog::setSimilarAlert(const std::string& alertId)
{
    const DataTablePtr alert = QuotationDataServer::instance()->getAlert(alertId);
    if (alert->size() == 0) {
        clearInputs();
        return;
    }
    const DataRow& row = *alert->row(0);
    const std::string name = row["name"];
    const std::string ticker = row["ticker"];
    const std::string source = row["source"];
    const std::string expression = row["expression"];
    const AlertAction action = AlertAction::parse(row["action"]);

    // The groups bear the kinds' list names; indices have no group of their own.
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    if (kind && kind->id() != InstrumentKind::Indices) {
        const QString listName = QString::fromStdString(kind->listName());
        if (group() != listName) {
            const QSignalBlocker blocker(shareListFilterComboBox);
            shareListFilterComboBox->setCurrentIndex(
                shareListFilterComboBox->findText(listName, Qt::MatchExactly | Qt::MatchCaseSensitive));
        }
    }
    updateShareList();

    // The name is matched as the whole text, case ignored; of several such items the one with
    // the alert's ticker wins.
    const QList<QListWidgetItem*> found =
        sharesListWidget->findItems(QRegularExpression::anchoredPattern(QRegularExpression::escape(
                                        QString::fromUtf8(name.c_str()))),
                                    Qt::MatchRegularExpression);
    QListWidgetItem* chosen = found.isEmpty() ? nullptr : found.first();
    for (QListWidgetItem* item : found) {
        if (static_cast<ShareListWidgetItem*>(item)->ticker == ticker) {
            chosen = item;
            break;
        }
    }
    if (chosen)
        sharesListWidget->setCurrentItem(chosen);

    alertParam1OperatorComboBox->setCurrentIndex(parseAlertOperator(expression));
    alertParam1ValueLineEdit->setText(shownNumberText(extractAlertValue(expression)));
    alertActiveFromDateEdit->setDate(dayFromText(row["date"]));
    if (action.infoDialog())
        dialogAlertCheckBox->setChecked(true);
    if (action.sound())
        soundAlertCheckBox->setChecked(true);
    noteTextEdit->setText(QString::fromUtf8(row["notes"].c_str()));
}

void AddAlertDialog::onPortfolioContentChanged(Vuz::MessagePtr message)
{
    fillPortfolioShareList(static_cast<const EvtPortfolioContentChanged&>(*message).getName());
}

void AddAlertDialog::onShareListChanged(Vuz::MessagePtr)
{
    if (isGroupOf(group(), InstrumentKind::Shares))
        fillGroupList();
}

void AddAlertDialog::onNcShareListChanged(Vuz::MessagePtr)
{
    if (isGroupOf(group(), InstrumentKind::NcShares))
        fillGroupList();
}

void AddAlertDialog::onEtfListChanged(Vuz::MessagePtr)
{
    if (isGroupOf(group(), InstrumentKind::Etfs))
        fillGroupList();
}

void AddAlertDialog::onFuturesListChanged(Vuz::MessagePtr)
{
    if (isGroupOf(group(), InstrumentKind::Futures))
        fillGroupList();
}

void AddAlertDialog::onWatchListChanged(Vuz::MessagePtr)
{
    if (group() == "Obserwowane")
        fillGroupList();
    else
        refreshShareListMarks();
}

} // namespace Dazorez
