#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class QwtPlot;

namespace Dazorez {
namespace Charts {

// Gives the value axes (right) of the plots the extent of the widest, as each needs it for its
// own labels. Returns that extent.
double alignValueAxisExtents(const std::vector<QwtPlot*>& plots);

// Keeps the panes of one chart page on one time axis. The panes stand one under another at the
// same width, each with its value axis on the right; a bar falls on the same pixel column in all
// of them only when every plot area starts and ends at the same x. So the value axis of every
// pane takes the width of the widest, and every time axis the largest distances its end labels
// need; both are worked out again whenever a pane lays itself out (shown, resized, rescaled, its
// labels widened). A pane's value axis also keeps to as many major ticks as its height holds
// without the labels running into each other.
class TimeAxisAlignment : public QObject
{
public:
    // The panes in page order; the alignment becomes a child of the first and outlives none.
    explicit TimeAxisAlignment(const std::vector<QwtPlot*>& panes);
    ~TimeAxisAlignment() override;

    // One pass now: the widths and distances set, the panes that changed laid out again.
    void align();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pane
    {
        QPointer<QwtPlot> plot;
        int baseStart;
        int baseEnd;
        int maxMajor;
    };
    void fitTicks(Pane& pane);

    std::vector<Pane> _Panes;
    bool _Aligning = false;
};

} // namespace Charts
} // namespace Dazorez
