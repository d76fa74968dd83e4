#pragma once

#include <stdexcept>
#include <string>

namespace Dazorez {

// A text that Windows-1250 has no bytes for (an arrow, a letter of another alphabet). Such a
// text is refused, never sent or written with "?" in place of what it cannot hold.
class Windows1250Error : public std::runtime_error
{
public:
    explicit Windows1250Error(const std::string& text);
    // The refused text, as the program holds it (UTF-8).
    const std::string& text() const { return _Text; }

private:
    std::string _Text;
};

// The program holds its texts in UTF-8; some peers expect Windows-1250. Converts at such a
// boundary, character for character; throws Windows1250Error for a text the code page cannot
// hold, and for bytes that are no UTF-8 text.
std::string toWindows1250(const std::string& utf8);

// The way back: Windows-1250 bytes from a peer to the program's UTF-8. Every byte has a meaning
// there (the few the code page leaves undefined read as U+FFFD), so this never fails.
std::string fromWindows1250(const std::string& windows1250);

// The character (its Unicode code) of one Windows-1250 byte as fromWindows1250 reads it, for
// readers that decode byte by byte; 0 where the codec gives no character. The few bytes the code
// page leaves undefined may read as control characters (0x81 as U+0081).
char16_t windows1250Character(unsigned char byte);

} // namespace Dazorez
