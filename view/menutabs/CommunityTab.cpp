#include "view/menutabs/CommunityTab.h"

#include "model/UserAccountsManager.h"
#include "network/ServiceRequest.h"
#include "utilities/LogManager.h"
#include "utilities/NumberText.h"
#include "utilities/WarsawTime.h"
#include "view/MainWindow.h"
#include "view/widgets/AutoresizeTextEdit.h"
#include "view/widgets/LazyFileIcon.h"
#include "vuz/Engine.h"
#include "vuz/events/Messages.h"

#include "ui_CommunityPage.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <boost/date_time/gregorian/gregorian.hpp>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace Dazorez {

namespace {

const char* const NickRefused = "Nick może zawierać tylko litery (bez polskich znaków) oraz cyfry jego długoś musi "
                                "wynosić między 3, a 16 znaków.";
const char* const NickTaken = "Podany nick jest już używany. Proszę wybrać inny.";
const char* const SendFailed = "Nie udało się wysłać wiadomości. Spróbuj ponownie. Błąd: ";
const char* const SendRefused = "Nie udało się wysłać wiadomości — spróbuj ponownie.";

void log(const std::string& line)
{
    LogManager::instance()->log(line);
}

std::string chatPath(const char* file)
{
    return std::string(ChatUpdateThread::ChatPath) + file;
}

// The label of a row: the author in bold, the date grey and italic below it. Both come from
// other users: they are escaped, never taken as markup.
QString rowLabel(const QString& label, const QString& date)
{
    const QString paragraph = QStringLiteral(
        "<p align=\"right\" style=\"margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
        "-qt-block-indent:0; text-indent:0px;\">");
    QString html = QStringLiteral(
                       "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
                       "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
                       "p, li { white-space: pre-wrap; }\n"
                       "</style></head><body style=\" font-family:'MS Shell Dlg 2'; font-weight:400; font-style:normal;\">\n")
                   + paragraph + QStringLiteral("<span style=\" font-weight:600;\">") + label.toHtmlEscaped()
                   + QStringLiteral("</span></p>");
    if (!date.isEmpty())
        html += paragraph + QStringLiteral("<span style=\" font-style:italic; color:#aaaaaa;\">") + date.toHtmlEscaped()
                + QStringLiteral("</span></p>");
    return html + QStringLiteral("</body></html>");
}

// Calls back when the watched widget changes its size.
class ResizeWatcher : public QObject
{
public:
    ResizeWatcher(QObject* parent, std::function<void()> resized)
        : QObject(parent)
        , _Resized(std::move(resized))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            _Resized();
        return false;
    }

private:
    std::function<void()> _Resized;
};

// The message of a row wraps at the width of its column and is as high as its text.
void fitMessageText(AutoresizeTextEdit& message, int width)
{
    message.resize(width, message.height());
    message.document()->setTextWidth(width);
    message.setAutoResize(AutoresizeTextEdit::Width | AutoresizeTextEdit::Height);
}

} // namespace

CommunityTab::CommunityTab(QWidget* parent)
    : QWidget(parent)
{
}

CommunityTab::~CommunityTab()
{
    m_updateThread.stop();
}

void CommunityTab::setServers(std::shared_ptr<ServerManager> servers)
{
    m_updateThread.setServers(std::move(servers));
}

void CommunityTab::initialize(MainWindow* mainWindow)
{
    setName(ChatUpdateThread::ReceiverName);
    Vuz::Engine::instance()->registerReceiver(this);
    setHandler(Vuz::messageTypeId<MsgChatUsersListChanged>(), this, &CommunityTab::onChatUsersListChanged);
    setHandler(Vuz::messageTypeId<MsgChatMessage>(), this, &CommunityTab::onChatMessage);
    m_mainWindow = mainWindow;

    _Page->chatLoginErrorLabel->hide();
    _Page->chatWidget->hide();
    QTableWidget* messages = _Page->chatMessageTableWidget;
    messages->setColumnCount(2);
    messages->setWordWrap(true);
    messages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    messages->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(messages, &QWidget::customContextMenuRequested, this, &CommunityTab::messagesContextMenu);
    // The messages wrap anew when the table changes its width, as when the window is resized.
    messages->installEventFilter(new ResizeWatcher(this, [this] {
        if (!_Showing)
            layOutMessages();
    }));
    _Page->chatNickLineEdit->setFocus();
    connect(_Page->connectChatPushButton, &QPushButton::clicked, this, &CommunityTab::connectToChat);
    connect(_Page->sendChatMessagePushButton, &QPushButton::clicked, this, &CommunityTab::sendChatMessage);

    const std::shared_ptr<UserAccountsManager> accounts = UserAccountsManager::instance();
    UserAccountPtr account = accounts->getCurrentAccount();
    if (!account)
        account = accounts->getDefaultAccount();
    if (account) {
        _Page->chatNickLineEdit->setText(QString::fromStdString(account->getNick()));
        _Page->connectChatPushButton->setFocus();
    }
}

void CommunityTab::connectToChat()
{
    log("=========== CONNECT TO CHAT ROOM ==============");
    const std::string nick = _Page->chatNickLineEdit->text().trimmed().toStdString();
    static const QRegularExpression allowed(QStringLiteral("^[a-zA-Z0-9]{3,16}$"));
    if (!allowed.match(QString::fromStdString(nick)).hasMatch()) {
        _Page->chatLoginErrorLabel->setText(QString::fromUtf8(NickRefused));
        _Page->chatLoginErrorLabel->show();
        return;
    }
    _Page->chatLoginErrorLabel->hide();
    log("Nick: " + nick);

    std::vector<std::string> reply;
    try {
        reply = m_updateThread.request(chatPath("register_chat_user.php?username=") + nick);
    } catch (const std::exception&) {
        return; // no connection: the login panel stays as it is
    }
    if (reply.empty() || reply[0] != "REGISTRED") {
        _Page->chatLoginErrorLabel->setText(QString::fromUtf8(NickTaken));
        _Page->chatLoginErrorLabel->show();
        log("Nick already used");
        return;
    }
    _Page->chatLoginErrorLabel->hide();
    m_nick = nick;
    m_connected = true;
    log("Connected");
    enterChat();
}

void CommunityTab::enterChat()
{
    m_updateThread.setUsername(m_nick);
    _Page->chatNickLabel->setText(QString::fromStdString(m_nick));
    m_usersCount = getChatUserNumber();
    _Page->chatUserNumberLabel->setText(shownWholeNumber(m_usersCount));
    _Page->chatLogInWidget->hide();
    _Page->chatWidget->show();
    if (m_mainWindow)
        m_mainWindow->showDownloadDialog(nullptr, false);
    QCoreApplication::processEvents();

    fitMessageColumn();
    const QString dazorez = QStringLiteral("Dazorez: ");
    addMessageRow(dazorez, QString(), QString::fromUtf8("Zostałeś podłączony do czata jako: ") + QString::fromStdString(m_nick));
    addMessageRow(dazorez, QString(), QString::fromUtf8("Ilość uczestników czata: ") + shownWholeNumber(m_usersCount));
    addMessageRow(dazorez, QString(), QString::fromUtf8("Pobieranie ostatnich 200 wiadomości."));
    _Page->chatMessageTableWidget->resizeRowsToContents();
    QCoreApplication::processEvents();

    m_updateThread.getChatMessages(200);
    // The fetched messages are delivered at once, so that the entry shows them all together
    // instead of leaving some to the timer's next tick.
    Vuz::Engine::instance()->processMessages();
    showPendingMessages();

    _Page->chatMessageLineEdit->setFocus();
    if (m_mainWindow)
        m_mainWindow->startRefreshChatTimer(1000);
    m_updateThread.start(QThread::LowPriority);
    if (m_mainWindow)
        m_mainWindow->hideDownloadDialog();
}

std::int32_t CommunityTab::getChatUserNumber()
{
    std::vector<std::string> reply;
    try {
        reply = m_updateThread.request(chatPath("get_chat_user_number.php"));
    } catch (const std::exception&) {
        return m_usersCount;
    }
    if (reply.empty())
        return m_usersCount;
    std::int32_t count = 0;
    if (!ChatExchange::readInteger(reply[0], count))
        throw std::runtime_error("Cannot convert \"" + reply[0] + "\" to int");
    return count;
}

void CommunityTab::sendChatMessage()
{
    const QString typed = _Page->chatMessageLineEdit->text();
    if (typed.trimmed().isEmpty())
        return;
    std::string text = typed.toUtf8().toStdString();
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    // Every byte above 127 is escaped too, so the request line stays printable ASCII; the
    // service takes the message in UTF-8.
    const std::string path = chatPath("send_chat_message.php?username=") + m_nick + "&message="
                             + encodeQueryValue(text, ServiceCharset::Utf8);
    // Until the service says it took the message, it may still have: should it come back from
    // the service, the text kept for another try goes (messageCameBack), or a resend would post it twice.
    m_unconfirmedText = text;
    std::vector<std::string> reply;
    try {
        reply = m_updateThread.request(path);
    } catch (const std::exception& e) {
        throw std::runtime_error(SendFailed + std::string(e.what()));
    }
    showPendingMessages();
    if (reply.empty() || reply[0] != "SEND") {
        if (m_unconfirmedText.empty())
            return; // it came back meanwhile: the service took it whatever it answered
        // Not accepted: the text stays for another try, and the chat goes on receiving.
        log("Chat message not accepted");
        addMessageRow(QStringLiteral("Dazorez: "), QString(), QString::fromUtf8(SendRefused));
        QTableWidget* table = _Page->chatMessageTableWidget;
        m_unconfirmedNotice = table->cellWidget(table->rowCount() - 1, 1);
        scrollToLastMessage();
        return;
    }
    m_unconfirmedText.clear();
    m_unconfirmedNotice = nullptr; // the notice of an earlier refusal stays where it is
    _Page->chatMessageLineEdit->clear();
}

bool CommunityTab::isUnconfirmedMessage(const MsgChatMessage& message) const
{
    if (m_unconfirmedText.empty() || message.getNick() != m_nick)
        return false;
    return QString::fromStdString(message.getText()).trimmed() == QString::fromStdString(m_unconfirmedText).trimmed();
}

void CommunityTab::messageCameBack()
{
    QLineEdit* field = _Page->chatMessageLineEdit;
    std::string typed = field->text().toUtf8().toStdString();
    typed.erase(std::remove(typed.begin(), typed.end(), '\n'), typed.end());
    // What the user has typed since stays.
    if (typed == m_unconfirmedText)
        field->clear();
    m_unconfirmedText.clear();
    QTableWidget* table = _Page->chatMessageTableWidget;
    for (int row = table->rowCount() - 1; m_unconfirmedNotice && row >= 0; --row) {
        if (table->cellWidget(row, 1) == m_unconfirmedNotice) {
            table->removeRow(row);
            break;
        }
    }
    m_unconfirmedNotice = nullptr;
}

void CommunityTab::updateChat()
{
    showPendingMessages();
}

void CommunityTab::onChatMessage(Vuz::MessagePtr message)
{
    QMutexLocker lock(&m_pendingMutex);
    m_pendingMessages.push_back(std::static_pointer_cast<const MsgChatMessage>(message));
}

void CommunityTab::onChatUsersListChanged(Vuz::MessagePtr message)
{
    const auto& list = static_cast<const MsgChatUsersListChanged&>(*message);
    m_usersCount = list.getCount();
    showUsersList(list);
}

void CommunityTab::showUsersList(const MsgChatUsersListChanged& list)
{
    _Page->chatUserNumberLabel->setText(shownWholeNumber(list.getCount()));
    QListWidget* users = _Page->chatUsersListWidget;
    users->setUpdatesEnabled(false);
    users->clear();
    for (const std::string& nick : list.getUsers())
        users->addItem(QStringLiteral("~") + QString::fromStdString(nick));
    users->setUpdatesEnabled(true);
}

void CommunityTab::fitMessageColumn()
{
    QTableWidget* table = _Page->chatMessageTableWidget;
    table->setColumnWidth(1, table->width() - table->columnWidth(0) - 20);
}

void CommunityTab::layOutMessages()
{
    QTableWidget* table = _Page->chatMessageTableWidget;
    fitMessageColumn();
    for (int row = 0; row < table->rowCount(); ++row) {
        if (auto* message = qobject_cast<AutoresizeTextEdit*>(table->cellWidget(row, 1)))
            fitMessageText(*message, table->columnWidth(1));
    }
    table->resizeRowsToContents();
}

void CommunityTab::showPendingMessages()
{
    // Rows are built with events served in between; a timer tick meanwhile leaves the rest to
    // this pass instead of interleaving its own rows.
    if (_Showing)
        return;
    std::vector<std::shared_ptr<const MsgChatMessage>> taken;
    {
        QMutexLocker lock(&m_pendingMutex);
        taken.swap(m_pendingMessages);
    }
    if (taken.empty())
        return;
    _Showing = true;
    QTableWidget* table = _Page->chatMessageTableWidget;
    try {
        table->setUpdatesEnabled(false);
        fitMessageColumn();
        for (const auto& message : taken) {
            addMessageRow(QStringLiteral("~") + QString::fromStdString(message->getNick()) + QStringLiteral(":"),
                          QStringLiteral("(") + formatMessageDate(message->getDate()) + QStringLiteral(")"),
                          QString::fromUtf8(message->getText().c_str()));
            if (isUnconfirmedMessage(*message))
                messageCameBack();
            QCoreApplication::processEvents();
        }
        QTabWidget* tabs = m_mainWindow ? m_mainWindow->optionsTabWidget : nullptr;
        if (tabs && tabs->currentWidget() != this)
            showNewMessageIcon();
        // The names' column fits its texts; the messages take the rest of the width, and wrap
        // anew only when that changed.
        const int messageWidth = table->columnWidth(1);
        table->resizeColumnToContents(0);
        fitMessageColumn();
        if (table->columnWidth(1) != messageWidth)
            layOutMessages();
        scrollToLastMessage();
    } catch (const std::exception&) {
    }
    table->setUpdatesEnabled(true);
    _Showing = false;
}

void CommunityTab::scrollToLastMessage()
{
    QScrollBar* bar = _Page->chatMessageTableWidget->verticalScrollBar();
    bar->setValue(bar->maximum());
}

QString CommunityTab::formatMessageDate(const std::string& date)
{
    std::string shown = date;
    const std::string today = boost::gregorian::to_iso_extended_string(warsawNow().date());
    const std::string::size_type at = shown.find(today);
    if (at != std::string::npos)
        shown.erase(at, today.size() + 1);
    return QString::fromStdString(shown);
}

void CommunityTab::addMessageRow(const QString& label, const QString& date, const QString& text)
{
    QTableWidget* table = _Page->chatMessageTableWidget;
    const int row = table->rowCount();
    table->insertRow(row);
    auto* author = new QLabel(rowLabel(label, date));
    author->setTextFormat(Qt::RichText);
    table->setCellWidget(row, 0, author);

    auto* message = new AutoresizeTextEdit(table);
    // Other users' text is shown as they typed it, never interpreted as markup.
    message->setPlainText(text);
    message->setReadOnly(true);
    message->setWordWrapMode(QTextOption::WordWrap);
    message->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    message->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    message->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    message->setContextMenuPolicy(Qt::NoContextMenu);
    message->setStyleSheet(QStringLiteral("background: transparent; border: 0px;"));
    table->setCellWidget(row, 1, message);
    fitMessageText(*message, table->columnWidth(1));
    table->resizeRowToContents(row);
}

void CommunityTab::messagesContextMenu(QPoint position)
{
    if (!m_copyAction) {
        m_copyAction = new QAction(QStringLiteral("Kopiuj"), this);
        connect(m_copyAction, &QAction::triggered, this, &CommunityTab::copyAction);
    }
    QTableWidget* table = _Page->chatMessageTableWidget;
    const int row = table->rowAt(position.y());
    const int column = table->columnAt(position.x());
    auto* text = qobject_cast<QTextEdit*>(row >= 0 && column >= 0 ? table->cellWidget(row, column) : nullptr);
    if (!text) {
        m_selectedText.clear();
        m_copyAction->setEnabled(false);
        return;
    }
    if (!text->textCursor().hasSelection())
        return;
    // The selection of a text edit ends paragraphs with U+2029; the clipboard gets line feeds.
    m_selectedText = text->textCursor().selection().toPlainText();
    m_copyAction->setEnabled(true);
    QMenu menu(this);
    menu.addAction(m_copyAction);
    menu.exec(QCursor::pos());
}

void CommunityTab::copyAction(bool)
{
    if (!m_selectedText.isEmpty())
        QApplication::clipboard()->setText(m_selectedText);
}

void CommunityTab::showNewMessageIcon()
{
    if (QTabWidget* tabs = m_mainWindow ? m_mainWindow->optionsTabWidget : nullptr)
        tabs->setTabIcon(tabs->indexOf(this), lazyFileIcon(QStringLiteral("data/images/chat_icon.png")));
}

void CommunityTab::clearNewMessageIcon()
{
    if (QTabWidget* tabs = m_mainWindow ? m_mainWindow->optionsTabWidget : nullptr)
        tabs->setTabIcon(tabs->indexOf(this), QIcon());
}

} // namespace Dazorez
