#!/usr/bin/env bash
# Makes a throw-away certificate authority and a server certificate for 127.0.0.1 and localhost,
# so that the test service can speak TLS and the client can verify it against this CA alone.
#
#   make_test_ca.sh FOLDER [--force]
#
# Writes into FOLDER: ca.crt, ca.key, server.crt, server.key. Keys are readable by the owner only.
# Nothing here is ever committed; the folder is made at test time. When FOLDER already holds a
# complete set, it is kept (pass --force to make a new one).
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 FOLDER [--force]" >&2
  exit 2
fi
OUT=$1
FORCE=${2:-}

mkdir -p "$OUT"
cd "$OUT"
if [ "$FORCE" != "--force" ] && [ -s ca.crt ] && [ -s ca.key ] && [ -s server.crt ] && [ -s server.key ]; then
  exit 0
fi

umask 077
TMP=$(mktemp -d "${TMPDIR:-/tmp}/dz-test-ca.XXXXXX")
trap 'rm -rf "$TMP"' EXIT

cat > "$TMP/ca.cnf" <<'EOF'
[req]
distinguished_name = dn
prompt = no
x509_extensions = ca_ext
[dn]
CN = Dazorez Test CA
O = Dazorez tests
[ca_ext]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
EOF

cat > "$TMP/server.cnf" <<'EOF'
[req]
distinguished_name = dn
prompt = no
[dn]
CN = 127.0.0.1
O = Dazorez tests
[server_ext]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
EOF

# Elliptic-curve keys: quick to make, so every test run can afford its own CA.
openssl ecparam -name prime256v1 -genkey -noout -out "$TMP/ca.key" 2>/dev/null
openssl req -new -x509 -key "$TMP/ca.key" -config "$TMP/ca.cnf" -days 3650 -sha256 \
  -out "$TMP/ca.crt" 2>/dev/null
openssl ecparam -name prime256v1 -genkey -noout -out "$TMP/server.key" 2>/dev/null
openssl req -new -key "$TMP/server.key" -config "$TMP/server.cnf" -out "$TMP/server.csr" 2>/dev/null
openssl x509 -req -in "$TMP/server.csr" -CA "$TMP/ca.crt" -CAkey "$TMP/ca.key" -CAcreateserial \
  -days 825 -sha256 -extfile "$TMP/server.cnf" -extensions server_ext -out "$TMP/server.crt" 2>/dev/null

# Move into place only when all four exist, so a reader never sees half a set.
chmod 600 "$TMP/ca.key" "$TMP/server.key"
chmod 644 "$TMP/ca.crt" "$TMP/server.crt"
mv -f "$TMP/ca.key" "$TMP/server.key" "$TMP/ca.crt" "$TMP/server.crt" .
