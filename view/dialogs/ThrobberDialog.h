#pragma once

#include "ui_ThrobberDialog.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"

#include <QDialog>

#include <memory>
#include <string>

class QMovie;

namespace Dazorez {

// The busy dialog of a long background job: a throbber, a title, a thin progress bar and a
// cancel button. Its user names it once (initialize); the job posts MsgProgressChanged to that
// name from any thread, and the bar follows in the message engine's processing passes.
class ThrobberDialog : public QDialog, public Ui_ThrobberDialog, public Vuz::Receiver
{
    Q_OBJECT
public:
    explicit ThrobberDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ThrobberDialog() override;

    // Once per dialog, with a name not empty; the receiver's checks stop anything else.
    void initialize(const std::string& name);
    void setText(const QString& text);

signals:
    // The user asked to stop. The dialog neither closes nor stops anything itself.
    void cancel();

public slots:
    void cancelClickedHandle();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onProgressChanged(Vuz::MessagePtr message);

    std::unique_ptr<QMovie> _Animation;
};

} // namespace Dazorez
