#pragma once

#include <string>

class QSslConfiguration;

namespace Dazorez {

// The TLS settings of every HTTPS connection the program makes (the services and the automatic
// update): TLS 1.2 or newer whatever the system's OpenSSL settings allow, and the peer's
// certificate verified against the system's CAs plus the extra CA file when one is named.
QSslConfiguration secureTlsConfiguration(const std::string& caFile);

} // namespace Dazorez
