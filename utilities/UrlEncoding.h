#pragma once

#include <string>

namespace Dazorez {

// Percent-encodes one value of a request's query: line feed, space and # $ % & + / : ; < = > ? @
// [ \ ] ^ ` { | } ~ become "%" and two upper-case hex digits. Every other byte passes unchanged,
// the bytes of Polish letters included: the services expect exactly this form.
std::string urlEncodeQueryValue(const std::string& value);

// The same encoding; with dropNewlines set, line feeds are left out instead of written as "%0A".
std::string urlEncode(const std::string& value, bool dropNewlines);

} // namespace Dazorez
