#include "view/CannotConnectToBossaNolOverlay.h"

#include <QImage>
#include <QPixmap>

namespace Dazorez {

CannotConnectToBossaNolOverlay::CannotConnectToBossaNolOverlay(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    // A missing picture leaves the label empty; the texts still say what to do.
    const QImage picture(QStringLiteral("data/images/cannot_connect_to_bossa_nol3.png"));
    connectToNolIconLabel->setPixmap(QPixmap::fromImage(picture));
}

} // namespace Dazorez
