#pragma once
// Signs update archives for the tests as the publisher's tool does, with a
// fresh ECDSA P-256 key pair that CNG makes for each signer.

#include "scoped_handle.h"

#include <cstdint>
#include <string>

namespace e2e {

class UpdateSigner {
public:
    UpdateSigner();

    // The public key as update.udi's pubkey takes it.
    std::wstring PublicKeyText() const;
    // The content of the signature file of `archive` published as `version`.
    std::string Sign(const std::wstring& version, const std::string& archive) const;

private:
    ScopedBCryptAlgorithm algorithm_;
    ScopedBCryptKey key_;
};

std::string Base64(const std::uint8_t* bytes, size_t size);

} // namespace e2e
