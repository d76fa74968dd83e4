#include "view/menutabs/NewsDialogWebView.h"

namespace Dazorez {

NewsDialogWebView::NewsDialogWebView(QWidget* parent) : ProgramWebView(parent) {}

NewsDialogWebView::~NewsDialogWebView() = default;

} // namespace Dazorez
