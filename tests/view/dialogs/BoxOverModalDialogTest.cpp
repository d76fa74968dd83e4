// A box that a modal dialog's action raises is answered while the dialog stays open: its OK and
// Escape close it, and the dialog takes no key while the box is up.

#include "platform/gui/QtMessageBoxPresenter.h"
#include "view/dialogs/RemoveFromPortfolioDialog.h"

#include "PortfolioDialogsFixture.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

std::vector<QMessageBox*> visibleBoxes()
{
    std::vector<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            boxes.push_back(box);
    }
    return boxes;
}

class BoxOverModalDialogTest : public PortfolioDialogsTest
{
protected:
    void SetUp() override
    {
        PortfolioDialogsTest::SetUp();
        _Previous = SystemMessageBox::setPresenter(std::make_shared<QtMessageBoxPresenter>());
    }

    void TearDown() override
    {
        SystemMessageBox::setPresenter(_Previous);
        PortfolioDialogsTest::TearDown();
    }

    std::shared_ptr<SystemMessageBoxPresenter> _Previous;
};

} // namespace

TEST_F(BoxOverModalDialogTest, TheSellRefusalClosesByItsButtonOrEscapeAndEnterDoesNotSellAgain)
{
    ASSERT_FALSE(buy("PKDLGA", 10, 10.0f, "2024-03-01").empty());
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "OK");
        std::unique_ptr<RemoveFromPortfolioDialog> dialog = open<RemoveFromPortfolioDialog>(_Portfolio);
        dialog->setStock("PKDLGA", tickerOf("PKDLGA"), "shrs");
        ASSERT_NE(dialog->sharesListWidget->currentItem(), nullptr);
        ASSERT_EQ("PKDLGA", dialog->sharesListWidget->currentItem()->text());
        dialog->priceLineEdit->setText("12");
        dialog->amountLineEdit->setText("50"); // more than the 10 held

        std::size_t mostBoxes = 0;
        bool boxClosed = false;
        bool hung = false;
        QString boxText;
        // Plays the user inside the box's own event loop: Enter in the dialog, then the box's OK
        // (or Escape) through the window system, where a blocked window drops what it is sent.
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            const std::vector<QMessageBox*> boxes = visibleBoxes();
            mostBoxes = std::max(mostBoxes, boxes.size());
            if (boxes.empty())
                return;
            user.stop();
            QMessageBox* box = boxes.front();
            boxText = box->text();
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
            mostBoxes = std::max(mostBoxes, visibleBoxes().size());
            if (byEscape) {
                QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
            } else {
                QAbstractButton* ok = box->button(QMessageBox::Ok);
                ASSERT_NE(ok, nullptr);
                QTest::mouseClick(box->windowHandle(), Qt::LeftButton, Qt::KeyboardModifiers(),
                                  ok->mapTo(box, ok->rect().center()));
            }
        });
        // Only a hang guard: whatever is still open goes, and the test fails.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            hung = true;
            for (QMessageBox* box : visibleBoxes())
                box->done(0);
            dialog->reject();
        });
        QTimer::singleShot(0, dialog.get(), [&] {
            dialog->okPushButton->setFocus();
            user.start(20);
            dialog->okPushButton->click();
            boxClosed = true;
            dialog->reject();
        });
        guard.start(10000);
        dialog->exec();
        guard.stop();
        user.stop();

        EXPECT_FALSE(hung) << "the box could not be closed while the dialog was open";
        EXPECT_TRUE(boxClosed);
        EXPECT_EQ(1u, mostBoxes) << "Enter in the dialog ran the sale again";
        EXPECT_TRUE(boxText.startsWith(QString::fromUtf8("Nie można sprzedać 50 akcji spółki \"PKDLGA\"")))
            << boxText.toStdString();
        EXPECT_EQ(1, _Server->getPortfolioOperationCount(_Portfolio));
    }
}
