#include "view/AdvertismentWebWidget.h"

namespace Dazorez {

AdvertismentWebWidget::AdvertismentWebWidget(QWidget* parent) : QWebView(parent) {}

AdvertismentWebWidget::~AdvertismentWebWidget() = default;

} // namespace Dazorez
