#pragma once

// Values of the program's own XML files (the workspace file, the user-data document and the files
// made from its sections), written and read in one place so that whatever the writer puts in a file
// the reader takes back unchanged, and whatever the reader takes the writer can put back.

#include <cstddef>
#include <string>

class QDomDocument;
class QDomElement;
class QDomNode;
class QIODevice;
class QString;

namespace Dazorez {
namespace XmlText {

// A character the files carry: one XML 1.0 allows (tab, line feed, carriage return, U+0020 and
// above, no surrogates, not U+FFFE or U+FFFF) that is also a character at all, i.e. not one of
// Unicode's non-characters (U+FDD0 to U+FDEF and the last two of every plane): a reader on the
// other side may refuse those, and the XML library writes some of them raw where no reader takes
// them back.
bool isWritable(char32_t character);

// A UTF-8 value escaped as the XML library's document writer escapes it: "<" and "&" always, ">"
// only where it would close "]]", a carriage return always, so that the reader does not turn it
// into a line break; inside an attribute also the quote, the line feed and the tab, so that they
// survive the reader's normalization. What the files cannot carry (see isWritable) is left out,
// and bytes that are not UTF-8 become U+FFFD, so that one odd value never makes a whole file
// unreadable.
void appendEscaped(std::string& out, const char* value, std::size_t size, bool inAttribute);

// Whether the UTF-8 value goes through appendEscaped unchanged apart from its escapes: well-formed
// UTF-8 holding only characters the files carry. A value from outside the files (another
// installation's database) is taken only when it is, so that an export and a re-import give it
// back as it was stored.
bool isWritableText(const std::string& value);

// ` name="value"`, the value escaped as above.
void appendAttribute(std::string& out, const char* name, std::size_t nameSize, const char* value, std::size_t size);
void appendAttribute(std::string& out, const char* name, const std::string& value);

// The value of an attribute as UTF-8; a missing attribute reads as empty text.
std::string attribute(const QDomElement& element, const char* name);

// A decimal integer; missing or not a number (out of int's range included) reads as 0.
int integerAttribute(const QDomElement& element, const char* name);
int integerText(const std::string& value);

// A number as the database gives it back, in double precision: every digit of its text counts (a
// split's price of 15 digits, a sum of money above what single precision holds to the grosz).
// Empty or not a number reads as 0.
double numberAttribute(const QDomElement& element, const char* name);
double numberText(const std::string& value);

// Whether every attribute value and text in the tree is one the writer could have written. A file
// holding anything else (a raw control character, a reference to a non-character) was not written
// by the program and is refused whole rather than read into values the next save cannot keep.
bool holdsOnlyWritable(const QDomNode& node);

// One of the program's own files (the workspace, the user-data document, the portfolio file, the
// chart objects file) parsed as every reader of them takes it: well-formed to its end, and
// holding only what the writer could have written. False for anything else, the second kind
// logged; what the document then holds is not to be read. The device is read to its end.
bool parseWritable(const QString& text, QDomDocument& document);
bool parseWritable(QIODevice& device, QDomDocument& document);

} // namespace XmlText
} // namespace Dazorez
