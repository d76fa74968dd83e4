#pragma once

#include <string>

namespace Dazorez {

// Which bytes a percent-encoding escapes.
enum class PercentEscapes {
    // The services' own set: line feed, space and # $ % & + / : ; < = > ? @ [ \ ] ^ ` { | } ~.
    // Every other byte passes, the bytes of Polish letters included.
    Services,
    // The services' set, and besides it every byte below 0x21 (NUL included), 0x7F and every byte
    // above 127, so that a value can neither end nor cut a request line.
    ServicesPrintable,
    // Everything but the unreserved letters, digits and - . _ ~ (a value of a web page's address).
    AllButUnreserved,
};

// The one percent-encoder: each byte of the set becomes "%" and two upper-case hex digits.
std::string percentEncode(const std::string& bytes, PercentEscapes escapes);

// Percent-encodes one value of a request's query in the services' set. The services expect
// exactly this form.
std::string urlEncodeQueryValue(const std::string& value);

// The same encoding; with dropNewlines set, line feeds are left out instead of written as "%0A".
std::string urlEncode(const std::string& value, bool dropNewlines);

} // namespace Dazorez
