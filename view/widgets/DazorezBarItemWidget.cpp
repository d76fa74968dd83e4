#include "view/widgets/DazorezBarItemWidget.h"

#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace Dazorez {

namespace {

// The arrows are loaded once and shared by every item. They must go before the application object
// does: a pixmap destroyed after it, with the other statics, crashes the exit.
struct ArrowPixmaps
{
    QPixmap up{QStringLiteral("data/images/dazorezbar_arrow_up.png")};
    QPixmap down{QStringLiteral("data/images/dazorezbar_arrow_down.png")};
    QPixmap equal{QStringLiteral("data/images/dazorezbar_equal.png")};
};

ArrowPixmaps* arrowPixmaps = nullptr;

void releaseArrowPixmaps()
{
    delete arrowPixmaps;
    arrowPixmaps = nullptr;
}

const ArrowPixmaps& arrows()
{
    if (!arrowPixmaps) {
        arrowPixmaps = new ArrowPixmaps;
        qAddPostRoutine(releaseArrowPixmaps);
    }
    return *arrowPixmaps;
}

} // namespace

const char* const DazorezBarItemWidget::LightStyleSheet =
    "color: #565656; background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #ffffff, stop: 1 "
    "#cccccc); border: 0px;";
const char* const DazorezBarItemWidget::DarkStyleSheet =
    "color: #efefef; background-color: qlineargradient( x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #666666, stop: 1 "
    "#333333); border: 0px;";

DazorezBarItemWidget::DazorezBarItemWidget(const std::string& name, const std::string& source, float price,
                                           float change, QWidget* parent)
    : QWidget(parent)
    , _Price(price)
    , _Change(change)
    , _Source(source)
{
    setMinimumHeight(30);
    setMaximumHeight(30);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _Frame = new QWidget(this);
    _Frame->setStyleSheet(QStringLiteral("color: #565656; background-color: qlineargradient( x1: 0, y1: 0, x2: 0, "
                                         "y2: 1, stop: 0 #ffffff, stop: 1 #cccccc); border: 0px;"));
    layout->addWidget(_Frame);
    auto* frameLayout = new QHBoxLayout(_Frame);
    frameLayout->setContentsMargins(8, 0, 8, 0);
    frameLayout->setSpacing(5);

    QFont font;
    font.setWeight(75);
    font.setPixelSize(22);
    _NameLabel = new QLabel(QString::fromStdString(name), _Frame);
    _PriceLabel = new QLabel(_Frame);
    _ArrowLabel = new QLabel(_Frame);
    _ChangeLabel = new QLabel(_Frame);
    showFigures();
    for (QLabel* label : {_NameLabel, _PriceLabel, _ChangeLabel})
        label->setFont(font);
    for (QLabel* label : {_NameLabel, _PriceLabel, _ArrowLabel, _ChangeLabel})
        frameLayout->addWidget(label);
    show();
}

void DazorezBarItemWidget::showFigures()
{
    const ArrowPixmaps& pixmaps = arrows();
    _PriceLabel->setText(QStringLiteral("%L1").arg(static_cast<double>(_Price), 0, 'f', 2));
    const QPixmap& arrow = _Change > 0 ? pixmaps.up : _Change < 0 ? pixmaps.down : pixmaps.equal;
    // Set again only when the direction turns: a new pixmap makes the label lay out and repaint.
    if (_ArrowLabel->pixmap(Qt::ReturnByValue).cacheKey() != arrow.cacheKey())
        _ArrowLabel->setPixmap(arrow);
    _ChangeLabel->setText(QStringLiteral("%L1%").arg(static_cast<double>(_Change), 0, 'f', _ChangePrecision));
}

void DazorezBarItemWidget::setFigures(const std::string& name, const std::string& source, float price, float change)
{
    _Price = price;
    _Change = change;
    _Source = source;
    _NameLabel->setText(QString::fromStdString(name));
    showFigures();
    // The item takes the width of its new texts at once, as a new item does when shown, and not
    // at the next pass of the event loop: the bar places the next item by this one's width.
    _Frame->updateGeometry();
    adjustSize();
}

void DazorezBarItemWidget::setLight(bool b)
{
    if (b == _Light)
        return;
    _Light = b;
    _Frame->setStyleSheet(QString::fromUtf8(_Light ? LightStyleSheet : DarkStyleSheet));
}

std::string DazorezBarItemWidget::name() const
{
    return _NameLabel->text().toStdString();
}

} // namespace Dazorez
