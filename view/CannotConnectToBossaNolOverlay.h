#pragma once

#include "ui_CannotConnectToBossaNolOverlay.h"

#include <QWidget>

namespace Dazorez {

// Covers the broker page while the broker's library is not connected: how to switch its
// programming interface on, and the button that asks the page to connect.
class CannotConnectToBossaNolOverlay : public QWidget, public Ui::CannotConnectToBossaNolOverlay
{
    Q_OBJECT
public:
    explicit CannotConnectToBossaNolOverlay(QWidget* parent = nullptr);
};

} // namespace Dazorez
