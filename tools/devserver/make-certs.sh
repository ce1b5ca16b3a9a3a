#!/usr/bin/env bash
# Makes the test server's certificates in DIR:
#   ca.pem / ca.key                  the test CA that the client trusts through its CA-file setting
#   server.pem / server.key          a server certificate from that CA for 127.0.0.1 and localhost
#   untrusted-ca.pem                 a second CA that nothing trusts
#   untrusted-server.pem / .key      a server certificate from that second CA (for "unknown CA refused")
# EC P-256 keys keep this fast enough to run for every server start.
set -euo pipefail

dir=${1:?usage: make-certs.sh DIR}
mkdir -p "$dir"
cd "$dir"

make_ca() {
  local name=$1 subject=$2
  openssl req -x509 -new -nodes -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 \
    -keyout "$name.key" -out "$name.pem" -days 2 -subj "$subject" \
    -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}

make_server() {
  local name=$1 ca=$2
  openssl req -new -nodes -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 \
    -keyout "$name.key" -out "$name.csr" -subj "/CN=127.0.0.1" 2>/dev/null
  printf '%s\n' \
    "basicConstraints=CA:FALSE" \
    "keyUsage=critical,digitalSignature,keyEncipherment" \
    "extendedKeyUsage=serverAuth" \
    "subjectAltName=IP:127.0.0.1,DNS:localhost" > "$name.ext"
  openssl x509 -req -in "$name.csr" -CA "$ca.pem" -CAkey "$ca.key" -CAcreateserial \
    -out "$name.pem" -days 2 -extfile "$name.ext" 2>/dev/null
  rm -f "$name.csr" "$name.ext"
}

make_ca ca "/CN=Tessarine Test CA"
make_server server ca
make_ca untrusted-ca "/CN=Tessarine Unrelated CA"
make_server untrusted-server untrusted-ca
rm -f ./*.srl
chmod 600 ./*.key
