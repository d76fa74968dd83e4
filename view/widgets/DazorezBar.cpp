#include "view/widgets/DazorezBar.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/Workspace.h"
#include "platform/gui/DockedBar.h"
#include "utilities/DzException.h"
#include "view/widgets/DazorezBarItemWidget.h"
#include "vuz/Engine.h"
#include "vuz/events/NameEvents.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

#include <tuple>

namespace Dazorez {

namespace {

// A stored figure that is not a number (an empty or NULL column) shows as 0.
float figure(const std::string& text)
{
    bool ok = false;
    const float value = QString::fromStdString(text).toFloat(&ok);
    return ok ? value : 0.0f;
}

// Whether the instrument is still listed (found and not archived), asked the way the intraday
// look-up asks; a source without an archive or without such a look-up counts as listed.
bool stillListed(QuotationDataServer& database, const std::string& name, const std::string& source)
{
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    return !kind || !kind->listedId(database, name).empty();
}

} // namespace

DazorezBar::DazorezBar(int height)
    : DazorezBar(height, QuotationDataServer::instance())
{
}

DazorezBar::DazorezBar(int height, std::shared_ptr<QuotationDataServer> database)
    : QWidget(nullptr, DockedBar::windowFlags())
    , _Database(std::move(database))
{
    setObjectName(QStringLiteral("DazorezBar"));
    _AppBarData = new DockedBar(this);
    connect(_AppBarData, &DockedBar::positionChanged, this, [this] { setAppBarPos(this->height()); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _LogoLabel = new QLabel(this);
    _LogoLabel->setMaximumWidth(87);
    _LogoLabel->setMinimumHeight(height);
    _LogoLabel->setMaximumHeight(height);
    _LogoLabel->setPixmap(QPixmap(QStringLiteral("data/images/dazorezbar_logo.png")));
    _LogoLabel->setStyleSheet(QStringLiteral(
        "background-color: qlineargradient( x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #ffffff, stop: 1 #eeeeee); "
        "border-right: 1px solid #333333; border-bottom: 1px solid #333333;"));
    layout->addWidget(_LogoLabel);
    _TickerArea = new QWidget(this);
    _TickerArea->setMinimumHeight(height);
    _TickerArea->setMaximumHeight(height);
    layout->addWidget(_TickerArea);

    setStyleSheet(QStringLiteral(
        "background-color: qlineargradient( x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #ffffff, stop: 1 #cccccc);"));
    _TickerArea->setStyleSheet(QStringLiteral("border-bottom: 1px solid #333333;"));

    registerAppBar();
    setAppBarPos(height);
    loadInstruments();

    _ScrollSpeed = 75;
    _ScrollRemainder = 0;
    connect(&_ScrollTimer, &QTimer::timeout, this, &DazorezBar::idleFunction);
    _ScrollTimer.start(5);
    _FrameClock.start();

    setName("DazorezBar");
    Vuz::Engine* engine = Vuz::Engine::instance();
    engine->registerReceiver(this);
    subscribe<EvtPortfolioContentChanged>(&DazorezBar::onPortfolioContentChanged);
    subscribe<EvtSetContentChanged>(&DazorezBar::onSetContentChanged);
}

DazorezBar::~DazorezBar()
{
    // The strip goes back to the other windows first; the receiver leaves the engine with the base.
    _AppBarData->removeBar();
    _ScrollTimer.stop();
    _Items.clear();
}

bool DazorezBar::nativeEvent(const QByteArray& eventType, void* message, long* result)
{
    // The desktop's notices about the strip reach the bar as signals of its docking layer; every
    // native event is the toolkit's.
    *result = 0;
    return QWidget::nativeEvent(eventType, message, result);
}

void DazorezBar::registerAppBar()
{
    // Without a reserved strip the bar still works, over the top of the other windows.
    _AppBarData->registerBar();
}

void DazorezBar::setAppBarPos(int height)
{
    if (minimumHeight() != 0 && minimumHeight() >= height)
        height = minimumHeight();
    _AppBarData->place(height);
}

std::pair<std::string, std::string> DazorezBar::chosenGroup(QuotationDataServer& database)
{
    std::pair<std::string, std::string> group{"portfolio", std::string()};
    const std::shared_ptr<Workspace> workspace = Workspace::instance();
    if (workspace->hasParam("dazorezbar_set_type"))
        group.first = workspace->getParam<std::string>("dazorezbar_set_type");
    // Stored as UTF-8, the program's own text.
    if (workspace->hasParam("dazorezbar_set_name"))
        group.second = workspace->getParam<std::string>("dazorezbar_set_name");
    else
        group.second = database.getPortfolioDisplayName("#default");
    return group;
}

void DazorezBar::loadInstruments()
{
    clearItems();
    std::tie(_SetType, _SetDisplayName) = chosenGroup(*_Database);

    DataTablePtr instruments;
    if (_SetType == "portfolio") {
        const std::string portfolio = _Database->getPortfolioName(_SetDisplayName);
        if (!portfolio.empty())
            instruments = _Database->getPortfolioInstruments(portfolio);
    } else if (_SetType == "stock_set") {
        const std::string set = _Database->setNameByDisplayName(_SetDisplayName);
        if (!set.empty())
            instruments = _Database->getSetContent(set);
    }
    if (!instruments)
        return;
    for (int i = 0; i < instruments->size(); ++i) {
        const DataRow& row = *instruments->row(i);
        addItem(row["name"], row["source"]);
    }
}

void DazorezBar::clearItems()
{
    for (DazorezBarItemWidget* item : _Items) {
        item->hide();
        item->deleteLater();
    }
    _Items.clear();
    for (DazorezBarItemWidget*& left : _LeftItems) {
        delete left;
        left = nullptr;
    }
    _FrontRecycled = false;
}

DazorezBarItemWidget* DazorezBar::addItem(const std::string& name, const std::string& source)
{
    DataTablePtr quotation;
    try {
        quotation = _Database->getIntradayQuotation(name, source, false);
    } catch (const DzException&) {
        // The look-up refuses a delisted (archived) or deleted instrument outright. Portfolios and
        // sets keep such holdings, and the strip must go on with the others, so it simply gets no
        // item, like an instrument without a quotation. A failure of the database itself still
        // goes up to whoever handles it.
        if (!stillListed(*_Database, name, source))
            return nullptr;
        throw;
    }
    if (quotation->size() == 0)
        return nullptr;
    const DataRow& row = *quotation->row(0);
    return appendItem(name, source, figure(row["current_price"]), figure(row["percentage_change"]));
}

DazorezBarItemWidget* DazorezBar::appendItem(const std::string& name, const std::string& source, float price,
                                             float change)
{
    int x = 0;
    bool light = true;
    if (!_Items.empty()) {
        const DazorezBarItemWidget* last = _Items.back();
        x = last->x() + last->width();
        light = !last->isLight();
    }
    // Only one of the shade it is to have: the item that left last is of the other shade, and
    // taking it would cost a new style sheet on every pass, while the one built instead here,
    // once, keeps a left item of each shade at hand from then on.
    DazorezBarItemWidget* item = _LeftItems[light ? 1 : 0];
    _LeftItems[light ? 1 : 0] = nullptr;
    if (item)
        item->setFigures(name, source, price, change);
    else
        item = new DazorezBarItemWidget(name, source, price, change, _TickerArea);
    item->move(x, 0);
    item->setLight(light);
    _Items.push_back(item);
    return item;
}

void DazorezBar::idleFunction()
{
    // Measured time, not timer ticks, decides the distance: the timer's real rate varies.
    const std::int64_t ms = _FrameClock.restart();
    _ScrollRemainder += static_cast<float>(ms) / 1000.0f * _ScrollSpeed;
    if (_ScrollRemainder < 1)
        return;
    const int step = static_cast<int>(_ScrollRemainder);

    bool leaving = false;
    for (DazorezBarItemWidget* item : _Items) {
        item->move(item->x() - step, item->y());
        if (item->x() + item->width() <= 0)
            leaving = true;
    }

    if (!_FrontRecycled && !_Items.empty() && _Items.front()->x() < 0) {
        const DazorezBarItemWidget* front = _Items.front();
        const DazorezBarItemWidget* last = _Items.back();
        const int lastEnd = last->x() + last->width();
        int target;
        bool light;
        if (lastEnd + 2 * step < _TickerArea->width()) {
            target = _TickerArea->width();
            light = true;
        } else {
            target = lastEnd - step;
            light = _Items.size() > 1 ? !last->isLight() : true;
        }
        const int y = front->y();
        // Read again from the database: the copy shows the figures of the moment.
        if (DazorezBarItemWidget* copy = addItem(front->name(), front->source())) {
            copy->setLight(light);
            copy->move(target, y);
        }
        _FrontRecycled = true;
    }

    if (leaving) {
        // The item that has gone waits out of sight for the next instrument of its shade to come
        // round. One of a shade is enough, since at most one item leaves per step; another is
        // deleted at once, not later: the step runs every few milliseconds, and items waiting for
        // the event loop would stay behind as siblings that every move has to look past. Nothing
        // of the item is on the stack here.
        DazorezBarItemWidget* gone = _Items.front();
        _Items.pop_front();
        DazorezBarItemWidget*& left = _LeftItems[gone->isLight() ? 1 : 0];
        if (left)
            delete gone;
        else
            left = gone;
        _FrontRecycled = false;
    }

    _ScrollRemainder -= static_cast<float>(step);
    update();
}

void DazorezBar::onPortfolioContentChanged(Vuz::MessagePtr message)
{
    if (_SetType == "portfolio"
        && _Database->getPortfolioName(_SetDisplayName) == static_cast<const EvtPortfolioContentChanged&>(*message).getName())
        loadInstruments();
}

void DazorezBar::onSetContentChanged(Vuz::MessagePtr message)
{
    if (_SetType == "stock_set"
        && _Database->setNameByDisplayName(_SetDisplayName) == static_cast<const EvtSetContentChanged&>(*message).getName())
        loadInstruments();
}

} // namespace Dazorez
