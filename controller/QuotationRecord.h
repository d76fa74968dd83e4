#pragma once

#include "controller/SqlValue.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class QXmlAttributes;
class QXmlStreamAttributes;

namespace Dazorez {

// The attributes of a reply's row as read straight from its bytes: name and UTF-8 value, in the
// order of the document. Names and plain values are views into the bytes they were read from (which
// must outlive the row); a value that had to be decoded (a reference, a letter beyond ASCII) is held
// by the list itself. Refilled row after row, the list keeps its storage and allocates nothing.
class ReplyAttributeList
{
public:
    struct Attribute {
        std::string_view name;
        std::string_view value;
    };

    ReplyAttributeList() = default;
    ReplyAttributeList(std::initializer_list<Attribute> attributes) : _Attributes(attributes) {}
    // Views into decoded values would follow a copy's storage, not the copy.
    ReplyAttributeList(const ReplyAttributeList&) = delete;
    ReplyAttributeList& operator=(const ReplyAttributeList&) = delete;

    void clear()
    {
        _Attributes.clear();
        _DecodedUsed = 0;
    }
    void add(std::string_view name, std::string_view value) { _Attributes.push_back({name, value}); }
    // An empty text to decode a value into; it keeps its place and content until clear().
    std::string& decodedValue()
    {
        if (_DecodedUsed == _Decoded.size())
            _Decoded.emplace_back();
        Decoded& decoded = _Decoded[_DecodedUsed++];
        decoded.from.clear();
        decoded.known = false;
        decoded.text.clear();
        return decoded.text;
    }
    // The rows of a reply repeat values that must be decoded (an instrument's name on every one of
    // its rows). After decodedValue() has been filled with the decoding of `raw` (the bytes as
    // written), remembers that; the next row's value in the same place, when it is written the
    // same way, is then taken by reusedDecoding() without decoding it again. The list must be
    // refilled from documents of one encoding.
    void keepDecoding(std::string_view raw)
    {
        Decoded& decoded = _Decoded[_DecodedUsed - 1];
        decoded.from.assign(raw.data(), raw.size());
        decoded.known = true;
    }
    // The text decoded before from the same bytes in this place, now taken as decodedValue()
    // would be; nullptr when they differ.
    const std::string* reusedDecoding(std::string_view raw)
    {
        if (_DecodedUsed == _Decoded.size())
            return nullptr;
        Decoded& decoded = _Decoded[_DecodedUsed];
        if (!decoded.known || std::string_view(decoded.from) != raw)
            return nullptr;
        ++_DecodedUsed;
        return &decoded.text;
    }

    std::size_t size() const { return _Attributes.size(); }
    bool empty() const { return _Attributes.empty(); }
    std::vector<Attribute>::const_iterator begin() const { return _Attributes.begin(); }
    std::vector<Attribute>::const_iterator end() const { return _Attributes.end(); }
    // The value of that name; the empty view when the row has none.
    std::string_view value(std::string_view name) const
    {
        std::size_t from = 0;
        return value(name, from);
    }
    // The same, searching from the attribute at `from` on and round to it; `from` moves past the
    // attribute found, so names asked for in the document's order are found at the first look.
    std::string_view value(std::string_view name, std::size_t& from) const
    {
        const std::size_t n = _Attributes.size();
        for (std::size_t looked = 0, i = from < n ? from : 0; looked < n; ++looked, i = i + 1 < n ? i + 1 : 0) {
            if (sameName(_Attributes[i].name, name)) {
                from = i + 1;
                return _Attributes[i].value;
            }
        }
        return {};
    }

    // Names of a row are short and mostly differ in length or first letter: compared in place,
    // where a call to compare them would cost more than the comparison.
    static bool sameName(std::string_view a, std::string_view b)
    {
        const std::size_t n = a.size();
        if (n != b.size())
            return false;
        if (n >= 4 && n <= 8) {
            // Two words of four bytes, overlapping where the name is shorter than eight, cover it.
            std::uint32_t a0, a1, b0, b1;
            std::memcpy(&a0, a.data(), 4);
            std::memcpy(&a1, a.data() + n - 4, 4);
            std::memcpy(&b0, b.data(), 4);
            std::memcpy(&b1, b.data() + n - 4, 4);
            return ((a0 ^ b0) | (a1 ^ b1)) == 0;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (a[i] != b[i])
                return false;
        }
        return true;
    }

private:
    struct Decoded {
        std::string text;
        std::string from; // the bytes it was decoded from, when known is set
        bool known = false;
    };
    std::vector<Attribute> _Attributes;
    std::deque<Decoded> _Decoded; // a deque keeps its texts in place as it grows
    std::size_t _DecodedUsed = 0;
};

// One item of a service reply as the quotation stores read it: values by attribute name as
// UTF-8 text, an absent attribute as the empty text. It reads the attribute set of a SAX element,
// the attributes of the stream reader's element without copying them out first, or a row that
// was read straight from the reply's bytes.
class QuotationRecord
{
public:
    explicit QuotationRecord(const QXmlAttributes& attributes) : _Attributes(&attributes) {}
    explicit QuotationRecord(const QXmlStreamAttributes& attributes) : _StreamAttributes(&attributes) {}
    explicit QuotationRecord(const ReplyAttributeList& attributes) : _List(&attributes) {}

    // The name is plain ASCII.
    std::string text(const char* name) const;
    // The same without a copy where the record holds UTF-8 already (a row read from the bytes):
    // a view into it. Otherwise the text is made in storage and the view shows it. The view is
    // valid while the record's attributes and the storage are.
    // Names asked for in the order the reply writes them are found soonest.
    std::string_view view(std::string_view name, std::string& storage) const
    {
        // A row read from the bytes is asked for every field of every row: its look-up stays inline.
        return _List ? _List->value(name, _Next) : copiedView(name, storage);
    }

    // A numeric field of a record must be a plain decimal number (sign, digits, point, exponent;
    // blanks around it as SQLite itself accepts). Anything else is refused with a log line naming
    // the operation and the field, so that it never lands in a numeric column as text.
    // With allowEmpty the empty text passes (stored as the empty text).
    bool numberOrRefuse(const char* operation, const char* field, std::string_view value, bool allowEmpty) const;

private:
    std::string_view copiedView(std::string_view name, std::string& storage) const;

    const QXmlAttributes* _Attributes = nullptr;
    const QXmlStreamAttributes* _StreamAttributes = nullptr;
    const ReplyAttributeList* _List = nullptr;
    mutable std::size_t _Next = 0; // where the list's next look-up starts
};

bool isNumberText(std::string_view text);

// An instrument or row id read from the database, bound as the integer it is.
SqlValue idParameter(const std::string& id);

// A time of day or duration text ("09:05:00", "9:05:00.5", "-01:00:00"); false when unreadable,
// the empty text included.
bool readDuration(const std::string& text, boost::posix_time::time_duration& out);

// The intraday date and time comparisons. Each reads both texts first (dates year-month-day with
// "-", "/", ".", "," or a blank; times h:m:s with an optional fraction); when either cannot be
// read, the answer is true, so an unreadable record or row counts as newer.
bool isSameDate(const std::string& first, const std::string& second);
bool isLaterDate(const std::string& first, const std::string& second);
bool isNotEarlierTime(const std::string& first, const std::string& second);

// Whether a record of that date and time replaces a stored intraday row: a later date does, the
// same date does unless the record's time is earlier. Kinds without a time compare dates only.
bool recordReplacesRow(const std::string& recordDate, const std::string& recordTime, const std::string& storedDate,
                       const std::string& storedTime, bool withTime);

} // namespace Dazorez
