#pragma once

#include "ui_FeedbackDialog.h"

#include <QDialog>

#include <string>

namespace Dazorez {

// A bug report, a suggestion, a question or another message to the program's authors, sent in
// one request with up to three attempts. The texts stay in the fields between showings.
class FeedbackDialog : public QDialog, public Ui_FeedbackDialog
{
    Q_OBJECT
public:
    explicit FeedbackDialog(QWidget* parent = nullptr);
    ~FeedbackDialog() override;

    void setSubject(int index);
    void setMessageText(const std::string& text);

    // The request of one message: title (with the edition after it), message and address, each
    // percent-encoded as the service expects, UTF-8 letters as they are and a carriage return
    // encoded too, so that no value can end the request line.
    static std::string requestPath(const std::string& title, const std::string& message, const std::string& email);

public slots:
    void sendButtonClicked();

private:
    bool sendFeedback(const std::string& title, const std::string& message, const std::string& email);
};

} // namespace Dazorez
