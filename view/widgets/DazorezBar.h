#pragma once

#include "utilities/Clock.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"

#include <QTimer>
#include <QWidget>

#include <deque>
#include <memory>
#include <string>
#include <utility>

class QLabel;

namespace Dazorez {

class DazorezBarItemWidget;
class DockedBar;
class QuotationDataServer;

// The ticker strip docked to the top edge of the primary screen, a window of its own outside the
// main window. The instruments of one portfolio or one set, chosen in its options and kept in the
// workspace, scroll from right to left without end at 75 pixels per second; each instrument's
// figures are read again from the stored intraday quotations every time it comes round.
class DazorezBar : public QWidget, public Vuz::Receiver
{
    Q_OBJECT
public:
    // Builds the bar without showing it; the creator calls show().
    explicit DazorezBar(int height);
    DazorezBar(int height, std::shared_ptr<QuotationDataServer> database);
    ~DazorezBar() override;

    // Rebuilds the items from the group the workspace names; the ticker starts again at the left.
    void loadInstruments();
    // The group the bar shows: its type ("portfolio" or "stock_set") and display name as the
    // workspace keeps them, the default portfolio for what it does not keep.
    static std::pair<std::string, std::string> chosenGroup(QuotationDataServer& database);

    const std::string& setType() const { return _SetType; }
    const std::string& setDisplayName() const { return _SetDisplayName; }
    // The items on the strip, leftmost first.
    const std::deque<DazorezBarItemWidget*>& items() const { return _Items; }
    QWidget* tickerArea() const { return _TickerArea; }
    QLabel* logoLabel() const { return _LogoLabel; }
    DockedBar* appBar() const { return _AppBarData; }

public slots:
    // One scroll step, by the time measured since the previous one.
    void idleFunction();

protected:
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;

private:
    void registerAppBar();
    void setAppBarPos(int height);
    void clearItems();
    // The appended item, or null when the instrument has no intraday quotation or is no longer listed.
    DazorezBarItemWidget* addItem(const std::string& name, const std::string& source);
    DazorezBarItemWidget* appendItem(const std::string& name, const std::string& source, float price, float change);
    void onPortfolioContentChanged(Vuz::MessagePtr message);
    void onSetContentChanged(Vuz::MessagePtr message);

    std::shared_ptr<QuotationDataServer> _Database;
    // The docking layer that stands in for the shell's application-bar record.
    DockedBar* _AppBarData = nullptr;
    std::deque<DazorezBarItemWidget*> _Items;
    float _ScrollRemainder = 0;
    float _ScrollSpeed = 75;
    QTimer _ScrollTimer;
    ElapsedTimer _FrameClock;
    bool _FrontRecycled = false;
    // The last dark and the last light item to leave the strip, kept out of sight left of it for
    // the next instrument of that shade that comes round: a scroll step then builds no widgets
    // and changes no style sheet. Indexed by isLight().
    DazorezBarItemWidget* _LeftItems[2] = {nullptr, nullptr};
    QLabel* _LogoLabel = nullptr;
    QWidget* _TickerArea = nullptr;
    std::string _SetType;
    std::string _SetDisplayName;
};

} // namespace Dazorez
