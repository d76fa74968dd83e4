#include "controller/AlertAction.h"

#include <ostream>

namespace Dazorez {

namespace {

const char* const InfoDialogWord = "info_dialog";
const char* const SoundWord = "sound";
const char* const SellDialogWord = "sell_dialog";
const char* const BuyDialogWord = "buy_dialog";

} // namespace

AlertAction::AlertAction(bool infoDialog, bool sound, bool sellDialog, bool buyDialog)
    : _InfoDialog(infoDialog)
    , _Sound(sound)
    , _SellDialog(sellDialog)
    , _BuyDialog(buyDialog)
{
}

AlertAction AlertAction::parse(const std::string& stored)
{
    const auto has = [&stored](const char* word) { return stored.find(word) != std::string::npos; };
    return AlertAction(has(InfoDialogWord), has(SoundWord), has(SellDialogWord), has(BuyDialogWord));
}

std::string AlertAction::text() const
{
    std::string text;
    const auto add = [&text](bool chosen, const char* word) {
        if (!chosen)
            return;
        if (!text.empty())
            text += ";";
        text += word;
    };
    add(_InfoDialog, InfoDialogWord);
    add(_Sound, SoundWord);
    add(_SellDialog, SellDialogWord);
    add(_BuyDialog, BuyDialogWord);
    return text;
}

bool AlertAction::operator==(const AlertAction& other) const
{
    return _InfoDialog == other._InfoDialog && _Sound == other._Sound && _SellDialog == other._SellDialog
           && _BuyDialog == other._BuyDialog;
}

bool operator==(const AlertAction& action, const std::string& stored)
{
    return action.text() == stored;
}

bool operator==(const std::string& stored, const AlertAction& action)
{
    return action.text() == stored;
}

std::ostream& operator<<(std::ostream& out, const AlertAction& action)
{
    return out << '"' << action.text() << '"';
}

} // namespace Dazorez
