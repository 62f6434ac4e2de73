#pragma once
// Checks the publisher's signature of a downloaded update with the platform's
// own cryptography (CNG): SHA-256 over the signed message, ECDSA P-256 with
// the pinned key. The message is laid out in update_signature.h.

#include "update_signature.h"

#include <string>
#include <string_view>

enum class SignatureCheck {
    Valid,
    Invalid,       // the signature does not belong to this version and archive
    KeyRejected,   // the platform does not take the pinned key
    NoArchive,     // the archive could not be read
    NoCryptography // the platform's algorithms could not be used
};

SignatureCheck VerifyUpdateSignature(const UpdatePublicKey& key, const UpdateSignature& signature,
                                     std::wstring_view version, const std::wstring& archivePath);
