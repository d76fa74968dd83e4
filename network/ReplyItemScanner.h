#pragma once

#include "controller/QuotationRecord.h"

#include <cstddef>

namespace Dazorez {

// The rows of a reply, read straight from its bytes. A long reply is nearly all rows of one
// shape, "<DzItem a="..." b="..."/>" one to a line; taking them through the general XML reader
// cost as much as storing them. The scanner reads only that shape, in a document whose encoding
// is UTF-8 or Windows-1250; whatever else it meets it leaves to the XML reader, which reads it
// (or refuses it) as it always did.

// The encodings the scanner reads.
enum class ReplyEncoding { Utf8, Windows1250 };

enum class ScanResult {
    Complete, // read whole: its length is set
    NeedMore, // the bytes end before it does
    Other,    // not a row the scanner reads: the XML reader takes it
};

// One "<DzItem .../>" at the start of text: its attributes by name, values decoded to UTF-8
// (the predefined and character references resolved). Names, and values that need no decoding,
// are views into text, which must outlive the attributes. A value holding a raw tab or line break
// (the reader normalises those), a reference the reader would refuse or resolve otherwise, a
// repeated name, a name the reader refuses (a colon at its start or end, or two colons), an element
// with content, or bytes that the codec cannot decode, are Other.
// A complete row also sets the number of line breaks it holds (between its attributes).
ScanResult scanReplyItem(const char* text, std::size_t size, ReplyEncoding encoding, ReplyAttributeList& attributes,
                         std::size_t& length, int& lineBreaks);

// The length of the markup at the start of text ("<" first): a tag up to its closing ">" outside
// quotes, a comment, a processing instruction or a CDATA section up to its end. A document type
// declaration, or markup that is neither, is Other: from there the XML reader takes everything.
ScanResult scanMarkup(const char* text, std::size_t size, std::size_t& length);

// Whether the scanner reads a document of that head: one that declares UTF-8 or Windows-1250 (and
// has no byte-order mark). Sets the encoding when it does.
bool scannableEncoding(const char* head, std::size_t size, ReplyEncoding& encoding);

// The bytes of a UTF-8 document that go to the XML reader, checked as they come: a character may
// be split between two pieces. The reader takes a byte that is no UTF-8 for the end of what has
// arrived and waits for more, where the document is broken; checked first, such a byte ends the
// reply where it stands.
class Utf8Check
{
public:
    // How many of the bytes come before the first that is no UTF-8: all of them when there is
    // none. A character that such a byte cuts short is not counted (it may have begun in an
    // earlier piece: then none is).
    std::size_t wellFormed(const char* bytes, std::size_t size);

private:
    int _Owed = 0; // continuation bytes the character under way still needs
    unsigned char _Low = 0x80, _High = 0xBF; // the range of the next one
};

} // namespace Dazorez
