#include "view/dialogs/PortfolioDialogFrame.h"

#include "controller/QuotationDataServer.h"
#include "model/DataRow.h"
#include "utilities/ApplicationStatus.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/widgets/ShareListWidgetItem.h"
#include "vuz/events/ChangeEvents.h"
#include "vuz/events/NameEvents.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include <set>

namespace Dazorez {

PortfolioDialogFrame::PortfolioDialogFrame(QWidget* parent, const std::string& receiverName) : QDialog(parent)
{
    setName(receiverName);
    Vuz::Engine::instance()->registerReceiver(this);
}

PortfolioDialogFrame::~PortfolioDialogFrame() = default;

void PortfolioDialogFrame::buildFrameForm(bool withShareList)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("Aktualny portfel:"), this));
    auto* portfolios = new QComboBox(this);
    portfolios->setObjectName("currentPortfolioComboBox");
    layout->addWidget(portfolios);
    QListWidget* shares = nullptr;
    QLineEdit* quickSearch = nullptr;
    if (withShareList) {
        layout->addWidget(new QLabel(QString::fromUtf8("Wybierz walor:"), this));
        shares = new QListWidget(this);
        shares->setObjectName("sharesListWidget");
        shares->setMinimumWidth(120);
        layout->addWidget(shares);
        auto* group = new QGroupBox(QString::fromUtf8("Szybkie szukanie:"), this);
        group->setObjectName("quickSearchGroupBox");
        auto* groupLayout = new QVBoxLayout(group);
        groupLayout->addWidget(new QLabel(QString::fromUtf8("Podaj nazwę waloru:"), group));
        quickSearch = new QLineEdit(group);
        quickSearch->setObjectName("quickSearchTextLineEdit");
        quickSearch->setMaximumWidth(150);
        groupLayout->addWidget(quickSearch);
        layout->addWidget(group);
    }
    auto* close = new QPushButton(QString::fromUtf8("Zamknij"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close, 0, Qt::AlignRight);
    attachFrame(portfolios, shares, quickSearch);
}

void PortfolioDialogFrame::attachFrame(QComboBox* portfolios, QListWidget* shares, QLineEdit* quickSearch)
{
    _Portfolios = portfolios;
    _Shares = shares;
    _QuickSearch = quickSearch;
    if (_Portfolios)
        connect(_Portfolios, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &PortfolioDialogFrame::updateShareList);
    if (_QuickSearch)
        connect(_QuickSearch, &QLineEdit::textChanged, this, &PortfolioDialogFrame::filterShareList);
    listen<EvtPortfoliosListChanged>(&PortfolioDialogFrame::onPortfoliosListChanged);
}

void PortfolioDialogFrame::refillPortfolioCombo(QComboBox& combo, std::map<std::string, std::string>& names,
                                                const DataTablePtr& portfolios)
{
    std::vector<const DataRow*> ordered;
    for (int own = 1; own >= 0; --own) {
        for (int i = 0; i < portfolios->size(); ++i) {
            const DataRow* row = portfolios->row(i);
            if (((*row)["name"].rfind("#", 0) == 0) == (own == 1))
                ordered.push_back(row);
        }
    }
    std::set<std::string> gone;
    for (const auto& entry : names)
        gone.insert(entry.first);
    for (const DataRow* row : ordered) {
        const QString name = QString::fromStdString((*row)["name"]);
        const QString display = QString::fromStdString((*row)["display_name"]);
        const int index = combo.findData(name, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            combo.setItemText(index, display);
        else
            combo.addItem(display, name);
        names[(*row)["name"]] = (*row)["display_name"];
        gone.erase((*row)["name"]);
    }
    for (const std::string& name : gone) {
        const int index = combo.findData(QString::fromStdString(name), Qt::UserRole,
                                         Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            combo.removeItem(index);
        names.erase(name);
    }
}

void PortfolioDialogFrame::onPortfoliosListChanged(Vuz::MessagePtr)
{
    if (_Portfolios)
        refillPortfolioCombo(*_Portfolios, _PortfolioNames, QuotationDataServer::instance()->getPortfolios());
}

void PortfolioDialogFrame::onPortfolioContentChanged(Vuz::MessagePtr message)
{
    refreshShareList(static_cast<const EvtPortfolioContentChanged&>(*message).getName());
}

std::string PortfolioDialogFrame::currentPortfolio() const
{
    return _Portfolios ? _Portfolios->currentData().toString().toStdString() : std::string();
}

void PortfolioDialogFrame::selectPortfolio(const std::string& name)
{
    if (!_Portfolios || (_Portfolios->currentIndex() >= 0 && currentPortfolio() == name))
        return;
    {
        const QSignalBlocker blocker(_Portfolios);
        _Portfolios->setCurrentIndex(_Portfolios->findData(QString::fromStdString(name), Qt::UserRole,
                                                           Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    updateShareList();
}

void PortfolioDialogFrame::updateShareList()
{
    refreshShareList(currentPortfolio());
}

DataTablePtr PortfolioDialogFrame::shareListRows(const std::string& portfolio)
{
    return QuotationDataServer::instance()->getPortfolioInstruments(portfolio);
}

void PortfolioDialogFrame::refreshShareList(const std::string& portfolio)
{
    if (!_Shares || portfolio != currentPortfolio())
        return;
    const DataTablePtr rows = shareListRows(portfolio);
    const QString previous = _Shares->currentItem() ? _Shares->currentItem()->text() : QString();
    _Shares->clear();
    _HiddenItems.clear();
    int current = 0;
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        const QString name = QString::fromStdString(row["name"]);
        _Shares->addItem(new ShareListWidgetItem(name, row["ticker"], row["source"]));
        if (!previous.isEmpty() && current == 0 && name.compare(previous, Qt::CaseInsensitive) == 0)
            current = i;
    }
    if (_Shares->count() > 0)
        _Shares->setCurrentRow(current);
    clearInputs();
}

void PortfolioDialogFrame::clearInputs()
{
    if (_QuickSearch)
        _QuickSearch->clear();
}

void PortfolioDialogFrame::filterShareList(const QString& text)
{
    if (!_Shares)
        return;
    for (QListWidgetItem* item : _HiddenItems)
        item->setHidden(false);
    _HiddenItems.clear();
    const QString pattern = text.toUpper();
    if (!pattern.isEmpty()) {
        for (QListWidgetItem* item : _Shares->findItems("^(?!" + pattern + ").+", Qt::MatchRegularExpression)) {
            item->setHidden(true);
            _HiddenItems.push_back(item);
        }
    }
    const QList<QListWidgetItem*> found = _Shares->findItems("^" + pattern + ".+", Qt::MatchRegularExpression);
    if (!found.isEmpty())
        _Shares->setCurrentItem(found.first());
    else
        _Shares->setCurrentRow(0);
    ApplicationStatus::instance()->setUserActivity();
}

bool PortfolioDialogFrame::checkChosenInstrument()
{
    if (_Shares && _Shares->count() > 0 && _Shares->currentItem()
        && static_cast<int>(_HiddenItems.size()) != _Shares->count())
        return true;
    showDialogInformation("Nie wybrano żadnej spółki.");
    return false;
}

bool PortfolioDialogFrame::selectInstrument(const std::string& name, const std::string& ticker,
                                            const std::string& source)
{
    if (!_Shares)
        return false;
    for (int i = 0; i < _Shares->count(); ++i) {
        const auto* item = static_cast<const ShareListWidgetItem*>(_Shares->item(i));
        if (item->text().toStdString() == name && item->ticker == ticker && item->source == source) {
            _Shares->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

void PortfolioDialogFrame::keyPressEvent(QKeyEvent* event)
{
    if (!_QuickSearch || _QuickSearch->hasFocus()) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Typing anywhere in the dialog starts a quick search.
    _QuickSearch->setFocus(Qt::OtherFocusReason);
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
    QCoreApplication::sendEvent(_QuickSearch, &copy);
    ApplicationStatus::instance()->setUserActivity();
}

} // namespace Dazorez
