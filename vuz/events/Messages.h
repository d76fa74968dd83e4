#pragma once

// Messages: each goes to one receiver, named by the sender.

#include "vuz/events/MessageFamilies.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Dazorez {

// To "MainWindow": show a critical message box.
class MsgShowErrorDialog final : public NamedMessage<MsgShowErrorDialog>
{
public:
    MsgShowErrorDialog(std::string title, std::string message) : _Title(std::move(title)), _Message(std::move(message)) {}
    const std::string& getTitle() const { return _Title; }
    const std::string& getMessage() const { return _Message; }

private:
    const std::string _Title;
    const std::string _Message;
};

// To "DataDownloader", sent synchronously: stop the background download of this name.
class MsgCancelDownload final : public NamedMessage<MsgCancelDownload>
{
public:
    explicit MsgCancelDownload(std::string downloadName) : _DownloadName(std::move(downloadName)) {}
    const std::string& getDownloadName() const { return _DownloadName; }

private:
    const std::string _DownloadName;
};

// To the search's progress dialog: position (from 1) of the instrument just searched, of total.
class MsgProgressChanged final : public NamedMessage<MsgProgressChanged>
{
public:
    MsgProgressChanged(std::int32_t current, std::int32_t total) : _Current(current), _Total(total) {}
    std::int32_t getCurrent() const { return _Current; }
    std::int32_t getTotal() const { return _Total; }

private:
    const std::int32_t _Current;
    const std::int32_t _Total;
};

// To "optionsCommunityTab": one chat entry as the chat service returned it.
class MsgChatMessage final : public NamedMessage<MsgChatMessage>
{
public:
    MsgChatMessage(std::string nick, std::string text, std::string date)
        : _Nick(std::move(nick)), _Text(std::move(text)), _Date(std::move(date))
    {
    }
    const std::string& getNick() const { return _Nick; }
    const std::string& getText() const { return _Text; }
    const std::string& getDate() const { return _Date; }

private:
    const std::string _Nick;
    const std::string _Text;
    const std::string _Date;
};

// To "optionsCommunityTab": the number the service announced and the nicks present.
class MsgChatUsersListChanged final : public NamedMessage<MsgChatUsersListChanged>
{
public:
    MsgChatUsersListChanged(std::int32_t count, std::vector<std::string> users) : _Count(count), _Users(std::move(users)) {}
    std::int32_t getCount() const { return _Count; }
    const std::vector<std::string>& getUsers() const { return _Users; }

private:
    const std::int32_t _Count;
    const std::vector<std::string> _Users;
};

} // namespace Dazorez
