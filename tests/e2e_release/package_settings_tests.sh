#!/usr/bin/env bash
# tools/package and the update settings of the build, in a build tree of its
# own: a release needs the publisher's key and an https address and is refused
# before anything is built without them; what is given lands in the shipped
# update.udi; a development build without a key ships no pubkey and says in
# its read-me that its updates are unsigned.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/kobachi-package-settings.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
export KOBACHI_BUILD="$WORK/build"
DIST="$KOBACHI_BUILD/dist"

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

KEY="$("$ROOT/tools/sign-update" keygen "$WORK/key.pem" | sed 's/^pubkey=//')"
[ -n "$KEY" ] || {
    echo "tools/sign-update made no key"
    exit 1
}

# Every run names all three settings, as the build tree keeps them between runs.
package() { # pubkey, address, test-key, more arguments...
    local pubkey="$1" address="$2" testKey="$3"
    shift 3
    "$ROOT/tools/package" "$@" "-DKOBACHI_UPDATE_PUBKEY=$pubkey" \
        "-DKOBACHI_UPDATE_ADDRESS=$address" "-DKOBACHI_UPDATE_TEST_KEY=$testKey" \
        >"$WORK/output" 2>&1
}

# A member of the portable zip as text (code page 932 read as UTF-8, CR dropped).
zip_text() { # member
    local zip
    zip="$(ls "$DIST"/Kobachi-*.zip)"
    bsdtar -xOf "$zip" "$1" | iconv -f CP932 -t UTF-8 | tr -d '\r'
}

# pubkey | address | test key | what the refusal says
REFUSED=(
    "|https://updates.example.net/update.txt|OFF|no public key for the updates"
    "$KEY|http://updates.example.net/update.txt|OFF|is not https"
    "$KEY|HTTP://updates.example.net/update.txt|OFF|is not https"
    "not-a-key|https://updates.example.net/update.txt|OFF|is no public key of tools/sign-update"
    "${KEY%==}|https://updates.example.net/update.txt|OFF|is no public key of tools/sign-update"
    "|ftp://updates.example.net/update.txt|OFF|is no http:// or https:// address"
    "|https://updates.example.net/a b.txt|OFF|is no http:// or https:// address"
    "$KEY|https://updates.example.net/update.txt|ON|are both set"
)
for refused in "${REFUSED[@]}"; do
    IFS='|' read -r pubkey address testKey message <<<"$refused"
    what="pubkey '$pubkey', address '$address', test key $testKey"
    if package "$pubkey" "$address" "$testKey"; then
        fail "$what: packaged"
    elif ! tr -s ' \n' ' ' <"$WORK/output" | grep -qF -- "$message"; then
        fail "$what: refused without saying '$message':"
        cat "$WORK/output"
    fi
    if compgen -G "$DIST/*" >/dev/null || [ -e "$KOBACHI_BUILD/win/bin/Kobachi.exe" ]; then
        fail "$what: something was built before the refusal"
    fi
done

# A development build: no key, the address of a local trial.
if ! package "" "http://127.0.0.1:8080/update.txt" OFF --development; then
    fail "the development build was refused:"
    cat "$WORK/output"
else
    zip_text update/update.udi >"$WORK/dev.udi"
    grep -q '^pubkey=.' "$WORK/dev.udi" && fail "the development build pins a key"
    grep -qx 'check=http://127.0.0.1:8080/update.txt' "$WORK/dev.udi" ||
        fail "the development build checks elsewhere: $(cat "$WORK/dev.udi")"
    zip_text Readme.txt | grep -qF '署名のないアップデートです' ||
        fail "the development build's read-me does not say that its updates are unsigned"
fi

# A publisher's release: the key as tools/sign-update prints it, with pubkey=.
rm -rf "$DIST"
if ! package "pubkey=$KEY" "https://updates.example.net/kobachi/update.txt" OFF; then
    fail "the release with a key was refused:"
    cat "$WORK/output"
else
    zip_text update/update.udi >"$WORK/release.udi"
    grep -qx "pubkey=$KEY" "$WORK/release.udi" ||
        fail "the release does not pin the key: $(cat "$WORK/release.udi")"
    grep -qx 'check=https://updates.example.net/kobachi/update.txt' "$WORK/release.udi" ||
        fail "the release checks elsewhere: $(cat "$WORK/release.udi")"
    zip_text Readme.txt | grep -qF '署名のないアップデート' &&
        fail "the release's read-me says that its updates are unsigned"
    compgen -G "$DIST/Kobachi-*-setup.exe" >/dev/null || fail "the release has no installer"
fi

[ "$failures" -eq 0 ] && echo "all cases passed"
[ "$failures" -eq 0 ]
