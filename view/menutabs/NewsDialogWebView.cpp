#include "view/menutabs/NewsDialogWebView.h"

namespace Dazorez {

NewsDialogWebView::NewsDialogWebView(QWidget* parent) : QWebView(parent) {}

NewsDialogWebView::~NewsDialogWebView() = default;

} // namespace Dazorez
