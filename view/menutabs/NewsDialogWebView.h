#pragma once

#include "view/ProgramWebView.h"


namespace Dazorez {

// The web view of a news tab on the welcome page. For now a plain web view; the welcome tab
// loads its page and follows its links.
class NewsDialogWebView : public ProgramWebView
{
    Q_OBJECT
public:
    explicit NewsDialogWebView(QWidget* parent);
    ~NewsDialogWebView() override;
};

} // namespace Dazorez
