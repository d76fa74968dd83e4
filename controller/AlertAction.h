#pragma once

#include <iosfwd>
#include <string>

namespace Dazorez {

// What an alert does when it fires. The alerts table and the user-data files keep it as the words
// of the chosen actions, "info_dialog", "sound", "sell_dialog" and "buy_dialog", always in this
// order and joined by ";" with no blanks (for example "info_dialog;sound"); the empty text when
// none is chosen. This is the one place that reads and writes that text.
class AlertAction
{
public:
    AlertAction() = default;
    AlertAction(bool infoDialog, bool sound, bool sellDialog, bool buyDialog);

    // A stored or imported text: a word counts wherever it stands in it, so a file that lists the
    // words in another order keeps them all; anything else in the text is passed over.
    static AlertAction parse(const std::string& stored);
    // The stored form: the chosen words in their fixed order.
    std::string text() const;

    bool infoDialog() const { return _InfoDialog; }
    bool sound() const { return _Sound; }
    bool sellDialog() const { return _SellDialog; }
    bool buyDialog() const { return _BuyDialog; }

    bool operator==(const AlertAction& other) const;
    bool operator!=(const AlertAction& other) const { return !(*this == other); }

private:
    bool _InfoDialog = false;
    bool _Sound = false;
    bool _SellDialog = false;
    bool _BuyDialog = false;
};

// An action and a text as the table stores it are equal when the action is written as that text.
bool operator==(const AlertAction& action, const std::string& stored);
bool operator==(const std::string& stored, const AlertAction& action);

std::ostream& operator<<(std::ostream& out, const AlertAction& action);

} // namespace Dazorez
