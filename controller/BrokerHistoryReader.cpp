#include "controller/BrokerHistoryReader.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/PortfolioUnitsByDate.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/PortfolioOperation.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/LogManager.h"
#include "utilities/NumberText.h"
#include "utilities/TypeName.h"
#include "utilities/Windows1250.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QTextCodec>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Dazorez {

const char* const BrokerHistoryReader::RightsQuestionTitle = "Import portfela";
const char* const BrokerHistoryReader::RightsQuestionText =
    "W plikach generowanych przez domy maklerskie, nie ma informacji o konwersji Praw Do Akcji, Praw Poboru "
    "(PDA, PP) na akcje.\n\nCzy chcesz, aby program automatycznie zmienił wszystkie operacje przeprowadzone na "
    "PDA, PP tak jaky były one przeprowadzane na akcjach?\n(Tak - Zalecane)";

namespace {

const char* const ReadErrorTitle = "Błąd odczytu";
const char* const EmptyFileText = "Wczytany plik jest pusty.";
const char* const BadLineText =
    "Wczytany plik jest niepoprawnie sformatowany. Przerwanie importu.\n\nBłąd w linii:\n";
const char* const BadFileEntry = "BŁĄD!!!: Plik jest niepoprawnie sformatowany";
const char* const MissingInstrumentEntry = "BŁĄD!!!: Brak waloru w bazie danych";
const char* const NotEnoughSharesEntry = "BŁĄD!!!: Brak odpowiedniej ilości akcji";
const char* const PdaEntry = "UWAGA: Konwersja PDA na Akcje";
const char* const PpEntry = "UWAGA: Konwersja PP na Akcje";
const char* const MBankHeader = "#Data transakcji;";

using Broker = BrokerHistoryReader::Broker;

enum class LinesTaken { AllButFirst, All, AfterHeader };

// A line the reader cannot take; what() is for the log only, the user sees the line.
struct BadLine : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// Windows-1250 as the brokers write their files, unless a byte-order mark says otherwise; the
// locale plays no part. Lines end in LF or CR LF.
QStringList readLines(QIODevice& file)
{
    const QByteArray bytes = file.readAll();
    QString text;
    if (QTextCodec* marked = QTextCodec::codecForUtfText(bytes, nullptr))
        text = marked->toUnicode(bytes);
    else
        text = QString::fromStdString(fromWindows1250(bytes.toStdString()));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    // The line end of the last line opens no further line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

// The digits at text[at], at least fewest and at most most of them, as a number not above
// highest; -1 when there are not so many or the number is larger. at moves past them.
int digitsAt(const QString& text, int& at, int fewest, int most, int highest)
{
    int value = 0;
    int count = 0;
    while (at < text.size() && count < most && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9')) {
        value = value * 10 + (text[at].unicode() - '0');
        ++at;
        ++count;
    }
    return count >= fewest && value <= highest ? value : -1;
}

// A time of day as the brokers write it, checked before any number is read from it: hours of one
// or two digits, minutes and seconds of two, each in its range; a fraction of a second after "."
// or "," where fraction allows it. What the date library would make of anything else (a sign,
// a field of many digits, a byte it skips) is no time of a transaction.
bool isTimeOfDay(const QString& time, bool fraction)
{
    int at = 0;
    const auto separator = [&time, &at](char expected) {
        return at < time.size() && time[at++] == QLatin1Char(expected);
    };
    if (digitsAt(time, at, 1, 2, 23) < 0 || !separator(':') || digitsAt(time, at, 2, 2, 59) < 0 || !separator(':')
        || digitsAt(time, at, 2, 2, 59) < 0)
        return false;
    if (at == time.size())
        return true;
    if (!fraction || (time[at] != QLatin1Char('.') && time[at] != QLatin1Char(',')))
        return false;
    ++at;
    return digitsAt(time, at, 1, 9, 999999999) >= 0 && at == time.size();
}

// A date as the brokers write it: a year of four digits, the month in one or two digits or as an
// English name, the day in one or two digits, separated by one of "-/., ". Only such a text
// reaches the date library, whose own reading of longer fields is not to be relied on.
bool isDateText(const QString& date)
{
    int at = 0;
    const auto separator = [&date, &at]() {
        return at < date.size() && QStringLiteral("-/., ").contains(date[at++]);
    };
    if (digitsAt(date, at, 4, 4, 9999) < 0 || !separator())
        return false;
    if (at < date.size() && date[at].isDigit()) {
        if (digitsAt(date, at, 1, 2, 12) < 0)
            return false;
    } else {
        const int start = at;
        while (at < date.size() && at - start < 9 && date[at].unicode() < 0x80 && date[at].isLetter())
            ++at;
        if (at == start)
            return false;
    }
    return separator() && digitsAt(date, at, 1, 2, 31) >= 0 && at == date.size();
}

boost::gregorian::date dateOfText(const QString& text)
{
    if (!isDateText(text))
        throw BadLine("no date: " + utf8(text));
    return boost::gregorian::from_simple_string(utf8(text));
}

boost::posix_time::time_duration timeOfKey(const QString& key, int length, bool dotsAsColons)
{
    if (key.size() < 11)
        throw BadLine("line key too short: " + utf8(key));
    QString time = key.mid(11, length);
    if (dotsAsColons)
        time.replace(QLatin1Char('.'), QLatin1Char(':'));
    if (!isTimeOfDay(time, !dotsAsColons))
        throw BadLine("no time of day in line key: " + utf8(key));
    const boost::posix_time::time_duration duration = boost::posix_time::duration_from_string(utf8(time));
    if (duration.is_special())
        throw BadLine("no time of day in line key: " + utf8(key));
    return duration;
}

// A line key read once: the date part as text and the time of day. Sorting a long history
// compares each line with many others, and reading the time again for every comparison cost
// more than the sort itself.
struct ParsedKey
{
    QString date;
    boost::posix_time::time_duration time;

    bool operator<(const ParsedKey& other) const
    {
        const int dates = QString::compare(date, other.date);
        return dates != 0 ? dates < 0 : time < other.time;
    }
};

ParsedKey parseKey(const QString& key, int timeLength, bool dotsAsColons)
{
    // Every key carries a time even where the dates alone would decide, or whether a file is
    // taken would depend on which of its lines happen to be compared.
    return {key.left(10), timeOfKey(key, timeLength, dotsAsColons)};
}

// Where one broker's file differs from the others'.
struct BrokerLayout
{
    LinesTaken lines;
    ParsedKey (*keyOf)(const QString&);               // null: file order
    std::vector<std::pair<QString, QString>> cleanUp;   // replacements, in order
    bool dateFirst10;
    int dateColumn;
    int nameColumn;
    bool pkoName;
    int sideColumn;
    QString buyWord;
    QString sellWord;
    bool sellByPrefix;
    int amountColumn;
    int priceColumn;
    int commissionColumn; // for mBank and Multibank the value the commission is computed from
    bool computedCommission;

    int highestColumn() const
    {
        int highest = 0;
        for (int column : {dateColumn, nameColumn, sideColumn, amountColumn, priceColumn, commissionColumn})
            highest = std::max(highest, column);
        return highest;
    }
};

// The PKO BP key's time runs to its end; the others' are 8 characters with "." for ":".
ParsedKey pkoKey(const QString& key)
{
    return parseKey(key, -1, false);
}

ParsedKey stampKey(const QString& key)
{
    return parseKey(key, 8, true);
}

const QString Comma = QStringLiteral(",");
const QString Dot = QStringLiteral(".");
const QString Quote = QStringLiteral("\"");
const QString Blank = QStringLiteral(" ");
const QString Nothing;

const BrokerLayout& layoutOf(Broker broker)
{
    static const BrokerLayout alior{LinesTaken::AllButFirst, nullptr,
                                    {{Comma, Dot}, {Quote, Nothing}, {Blank, Nothing}},
                                    false, 0, 3, false, 4, "Kupno", "Sprzeda", true, 5, 6, 8, false};
    static const BrokerLayout bossa{LinesTaken::AllButFirst, nullptr, {{Comma, Dot}, {Blank, Nothing}},
                                    false, 0, 1, false, 3, "K", "S", false, 2, 4, 6, false};
    static const BrokerLayout rBroker{LinesTaken::AllButFirst, nullptr,
                                      {{Comma, Dot}, {Quote, Nothing}, {Blank, Nothing}, {"PLN", Nothing}},
                                      true, 0, 1, false, 2, "Kupno", "Sprzeda", true, 3, 4, 6, false};
    static const BrokerLayout pkoBp{LinesTaken::All, &pkoKey, {{Comma, Dot}},
                                    true, 0, 3, true, 5, "K", "S", false, 6, 7, 9, false};
    static const BrokerLayout mBank{LinesTaken::AfterHeader, &stampKey,
                                    {{Comma, Dot}, {Blank, Nothing}},
                                    true, 0, 1, false, 2, "KUPNO", "SPRZEDA", true, 3, 4, 5, true};
    switch (broker) {
    case Broker::Alior: return alior;
    case Broker::Bossa: return bossa;
    case Broker::RBroker: return rBroker;
    case Broker::PkoBp: return pkoBp;
    case Broker::MBank:
    case Broker::Multibank: return mBank;
    }
    return alior;
}

QString lineKey(const BrokerLayout& layout, const QString& line)
{
    if (layout.lines == LinesTaken::All)
        return line.section(QLatin1Char(';'), 0, 0);
    return line.left(19);
}

// One line's values once its fields are read and its instrument resolved.
struct ReadLine
{
    boost::gregorian::date date;
    std::string name;
    std::string source; // empty: nobody could say which instrument it is
    int kind = PortfolioOperation::Buy;
    int amount = 0;     // as written, sign included
    float price = 0.0f;
    float commission = 0.0f;
};

// The brokers write their figures in the Polish form ("1 205,00", the thousands apart by a blank
// or a no-break space); some clean-ups have turned the comma into a point by now.
int readAmount(const QString& field)
{
    int amount = 0;
    if (!readTypedWholeNumber(field, amount))
        throw BadLine("not a whole number: " + utf8(field));
    // The operation stores the absolute value, which the lowest int does not have.
    if (amount == std::numeric_limits<int>::min())
        throw BadLine("amount out of range");
    return amount;
}

float readNumber(const QString& field)
{
    float value = 0.0f;
    if (!readTypedNumber(field, value))
        throw BadLine("not a number: " + utf8(field));
    return value;
}

} // namespace

BrokerHistoryReader::BrokerHistoryReader(QuotationDataServer& server, const ApplicationOptions& options,
                                         BrokerHistoryHost& host)
    : _Server(server), _Options(options), _Host(host)
{
}

bool BrokerHistoryReader::comparePkoLineKeys(const QString& a, const QString& b)
{
    return pkoKey(a) < pkoKey(b);
}

bool BrokerHistoryReader::compareLineKeys(const QString& a, const QString& b)
{
    return stampKey(a) < stampKey(b);
}

bool BrokerHistoryReader::read(Broker broker, QIODevice& file, const std::string& portfolio,
                               const std::function<void()>& emptyFirst)
{
    const BrokerLayout& layout = layoutOf(broker);
    _Host.setProgress(0);
    const bool convertRights = _Host.askRightsConversion(RightsQuestionTitle, RightsQuestionText);

    auto badLine = [this](const QString& line) {
        _Host.showError(ReadErrorTitle, BadLineText + utf8(line));
        _Host.addReportEntry({BadFileEntry, utf8(line)});
    };

    QStringList lines = readLines(file);
    float commissionRate = 0.0f;
    float minimumCommission = 0.0f;
    if (layout.keyOf) {
        _Host.clearReport();
        if (layout.lines == LinesTaken::AfterHeader) {
            int header = 0;
            while (header < lines.size() && !lines[header].contains(QLatin1String(MBankHeader)))
                ++header;
            lines.erase(lines.begin(), lines.begin() + std::min(header + 1, lines.size()));
            commissionRate = QString::fromStdString(_Options.get<std::string>(Option::Commission)).toFloat() / 100.0f;
            minimumCommission = QString::fromStdString(_Options.get<std::string>(Option::MinCommission)).toFloat();
        }
        // A single line has nothing to be ordered against and its key is not read.
        if (lines.size() > 1) {
            std::vector<std::pair<ParsedKey, int>> keyed;
            keyed.reserve(static_cast<std::size_t>(lines.size()));
            for (int i = 0; i < lines.size(); ++i) {
                try {
                    keyed.emplace_back(layout.keyOf(lineKey(layout, lines[i])), i);
                } catch (const std::exception& error) {
                    LogManager::instance()->log(std::string("Broker history line not keyed: ") + error.what());
                    badLine(lines[i]);
                    return false;
                }
            }
            // Lines of the same key keep their file order.
            std::stable_sort(keyed.begin(), keyed.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            QStringList ordered;
            ordered.reserve(lines.size());
            for (const auto& entry : keyed)
                ordered.append(lines[entry.second]);
            lines.swap(ordered);
        }
        if (lines.isEmpty()) {
            _Host.showError(ReadErrorTitle, EmptyFileText);
            return true;
        }
    } else {
        if (!lines.isEmpty())
            lines.removeFirst();
        _Host.clearReport();
    }

    const float step = 100.0f / static_cast<float>(lines.size());
    float progress = 0.0f;
    auto advance = [&] {
        const int shown = static_cast<int>(progress);
        progress += step;
        if (static_cast<int>(progress) != shown)
            _Host.setProgress(static_cast<int>(progress));
    };

    // A file is taken whole or not at all: a line that stops the import, or a failed statement,
    // rolls back what the lines before it stored, so that the corrected file, imported again,
    // books each line once. Closed on every way out, so that no other thread is kept waiting.
    class Transaction
    {
    public:
        Transaction(QuotationDataServer& server, std::string portfolio)
            : _Server(server), _Portfolio(std::move(portfolio))
        {
            _Server.beginTransaction();
        }
        ~Transaction() { rollback(); }
        void end()
        {
            if (!_Open)
                return;
            _Open = false;
            try {
                _Server.endTransaction();
            } catch (...) {
                _Server.rollbackTransaction();
                throw;
            }
        }
        void rollback()
        {
            if (!_Open)
                return;
            _Open = false;
            try {
                _Server.rollbackTransaction();
                // A sale that emptied a holding told the views of its stop loss, which is back.
                if (stopLossRemoved)
                    _Server.publishStopLossListChanged(_Portfolio);
            } catch (const std::exception& error) {
                LogManager::instance()->log(std::string("!!!ERROR: ") + error.what());
            }
        }

        bool stopLossRemoved = false;

    private:
        QuotationDataServer& _Server;
        const std::string _Portfolio;
        bool _Open = true;
    };
    Transaction transaction(_Server, portfolio);
    if (emptyFirst) {
        try {
            emptyFirst();
        } catch (const std::exception& error) {
            LogManager::instance()->log(std::string("!!!ERROR: ") + error.what());
            transaction.rollback();
            _Host.showFailure(std::string(error.what()) + " Type: " + exceptionTypeName(error));
            return false;
        }
    }

    // Whether a list holds a name, asked of the database once per name and list: a history names
    // its few instruments over and over. The lists do not change during the import, unless the
    // user's answer to a rename question changed them.
    using Known = std::map<std::string, bool>;
    Known shareNames;
    Known ncShareNames;
    const auto listed = [this](Known& known, bool (QuotationDataServer::*exists)(const std::string&),
                               const std::string& name) {
        const auto found = known.find(name);
        if (found != known.end())
            return found->second;
        const bool there = (_Server.*exists)(name);
        known.emplace(name, there);
        return there;
    };
    const auto isShare = [&](const std::string& name) {
        return listed(shareNames, &QuotationDataServer::shareNameExists, name);
    };
    const auto isNcShare = [&](const std::string& name) {
        return listed(ncShareNames, &QuotationDataServer::ncShareNameExists, name);
    };
    // The holdings the sales are checked against, as this import's own stores change them.
    PortfolioUnitsByDate held(_Server, portfolio);

    const int highestColumn = layout.highestColumn();
    for (const QString& raw : lines) {
        QString cleaned = raw;
        for (const auto& replacement : layout.cleanUp)
            cleaned.replace(replacement.first, replacement.second);
        const std::string sourceLine = utf8(cleaned);

        ReadLine line;
        try {
            const QStringList fields = cleaned.split(QLatin1Char(';'), Qt::KeepEmptyParts);
            if (fields.size() <= highestColumn)
                throw BadLine("too few fields");

            const QString& dateColumn = fields[layout.dateColumn];
            line.date = dateOfText(layout.dateFirst10 ? dateColumn.left(10) : dateColumn);
            if (line.date.is_special())
                throw BadLine("no date");

            QString name = fields[layout.nameColumn].toUpper();
            if (layout.pkoName) {
                const int blank = name.indexOf(QLatin1Char(' '));
                if (blank >= 0) {
                    const QString second = name.mid(blank + 1);
                    name.truncate(blank);
                    // The certificate or right shows in the second word's last letter.
                    if (!convertRights && second.size() == 4) {
                        if (second[3] == QLatin1Char('A'))
                            name += QLatin1String("-PDA");
                        else if (second[3] == QLatin1Char('P'))
                            name += QLatin1String("-PP");
                    }
                }
            }

            line.amount = readAmount(fields[layout.amountColumn]);

            const QString& side = fields[layout.sideColumn];
            if (side == layout.buyWord)
                line.kind = PortfolioOperation::Buy;
            else if (layout.sellByPrefix ? side.startsWith(layout.sellWord) : side == layout.sellWord)
                line.kind = PortfolioOperation::Sell;
            else
                throw BadLine("neither a buy nor a sale");

            line.price = readNumber(fields[layout.priceColumn]);
            if (layout.computedCommission) {
                line.commission = readNumber(fields[layout.commissionColumn]) * commissionRate;
                if (minimumCommission > line.commission)
                    line.commission = minimumCommission;
            } else {
                line.commission = readNumber(fields[layout.commissionColumn]);
            }

            if (convertRights && name.size() > 4) {
                if (name.endsWith(QLatin1String("-PDA"))) {
                    name.chop(4);
                    _Host.addReportEntry({PdaEntry, sourceLine});
                }
                if (name.size() >= 3 && name.endsWith(QLatin1String("-PP"))) {
                    name.chop(3);
                    _Host.addReportEntry({PpEntry, sourceLine});
                }
            }

            line.name = utf8(name);
            if (isShare(line.name)) {
                line.source = InstrumentKind::of(InstrumentKind::Shares).source();
            } else if (isNcShare(line.name)) {
                line.source = InstrumentKind::of(InstrumentKind::NcShares).source();
            } else if (name.endsWith(QLatin1String("-NC")) && isNcShare(utf8(name.left(name.size() - 3)))) {
                line.name = utf8(name.left(name.size() - 3));
                line.source = InstrumentKind::of(InstrumentKind::NcShares).source();
            } else if (const auto* remembered = _Host.rememberedRename(line.name)) {
                _Host.addReportEntry({"UWAGA: Zmiana nazwy z " + line.name + " na " + remembered->first, sourceLine});
                line.name = remembered->first;
                line.source = remembered->second;
            } else {
                const BrokerHistoryHost::RenameChoice choice = _Host.askRename(line.name);
                shareNames.clear();
                ncShareNames.clear();
                if (choice.accepted) {
                    if (choice.applyToRest)
                        _Host.rememberRename(line.name, choice.newName, choice.source);
                    _Host.addReportEntry({"UWAGA: Zmiana nazwy z " + line.name + " na " + choice.newName, sourceLine});
                    line.name = choice.newName;
                    line.source = choice.source;
                }
            }
        } catch (const std::exception& error) {
            LogManager::instance()->log(std::string("Broker history line not read: ") + error.what());
            transaction.rollback();
            badLine(cleaned);
            return false;
        }

        if (line.source.empty()) {
            _Host.addReportEntry({MissingInstrumentEntry, sourceLine});
            advance();
            continue;
        }

        try {
            const int amount = std::abs(line.amount);
            const std::string day = boost::gregorian::to_iso_extended_string(line.date);
            if (line.kind == PortfolioOperation::Sell) {
                // A sale written with a negative amount sells as many shares as a positive one.
                const int units = boost::lexical_cast<int>(held.at(line.name, line.source, day));
                if (units < amount) {
                    _Host.addReportEntry({NotEnoughSharesEntry, sourceLine});
                    advance();
                    continue;
                }
                if (units - amount <= 0) {
                    _Server.removeStopLoss(line.name, "", portfolio, line.source, false, true);
                    transaction.stopLossRemoved = true;
                }
            }
            const std::string id = _Server.addPortfolioOperation(
                std::make_shared<PortfolioOperation>(line.kind, portfolio, line.name, "", line.price, amount,
                                                     line.commission, "", line.date, line.source),
                false);
            // A refused operation stores nothing and gives no id.
            if (!id.empty())
                held.stored(line.name, line.source, day, line.kind == PortfolioOperation::Sell ? -amount : amount);
        } catch (const std::exception& error) {
            const std::string text = error.what();
            LogManager::instance()->log("!!!ERROR: " + text);
            transaction.rollback();
            _Host.showFailure(text + " Type: " + exceptionTypeName(error));
            return false;
        }
        advance();
    }
    transaction.end();
    return true;
}

} // namespace Dazorez
