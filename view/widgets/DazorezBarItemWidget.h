#pragma once

#include <QWidget>

#include <string>

class QLabel;

namespace Dazorez {

// One instrument on the ticker bar: its name, price, a direction arrow and its percentage change,
// on a light or dark background so that neighbours stand apart. It takes the width its texts ask
// for when shown.
class DazorezBarItemWidget : public QWidget
{
    Q_OBJECT
public:
    static const char* const LightStyleSheet;
    static const char* const DarkStyleSheet;

    DazorezBarItemWidget(const std::string& name, const std::string& source, float price, float change,
                         QWidget* parent);

    bool isLight() const { return _Light; }
    void setLight(bool b);
    // Shows another instrument's figures, as a new item built with them would: the bar hands an
    // item that has left the strip to the instrument coming round again instead of building one.
    void setFigures(const std::string& name, const std::string& source, float price, float change);
    std::string name() const;
    const std::string& source() const { return _Source; }

    QWidget* frame() const { return _Frame; }
    QLabel* nameLabel() const { return _NameLabel; }
    QLabel* priceLabel() const { return _PriceLabel; }
    QLabel* arrowLabel() const { return _ArrowLabel; }
    QLabel* changeLabel() const { return _ChangeLabel; }

private:
    void showFigures();

    QWidget* _Frame;
    QLabel* _NameLabel;
    QLabel* _PriceLabel;
    QLabel* _ArrowLabel;
    QLabel* _ChangeLabel;
    float _Price;
    float _Change;
    bool _Light = true;
    std::string _Source;
    int _ChangePrecision = 2;
};

} // namespace Dazorez
