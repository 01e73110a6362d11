#pragma once
// AES with a 128-bit key in CBC mode and PKCS#7 padding, over OpenSSL's EVP interface.
// Nothing here throws: every failure comes back as a result with a reason. Reasons never contain
// key bytes or any part of the plaintext.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace uv::crypto {

inline constexpr std::size_t kAesBlockBytes = 16;
using AesKey = std::array<std::uint8_t, 16>;

struct CryptoResult {
    bool ok = false;
    std::string bytes;   // ciphertext or plaintext when ok
    std::string reason;  // why it failed
    explicit operator bool() const { return ok; }
};

/// Encrypts `plaintext` and appends PKCS#7 padding: the result is a non-zero multiple of 16 bytes.
CryptoResult Aes128CbcEncrypt(std::string_view plaintext, const AesKey& key, const AesKey& iv);

/// Decrypts and removes the padding. Refused: a length that is not a non-zero multiple of 16, a
/// final pad value outside 1..16, pad bytes that are not all equal.
CryptoResult Aes128CbcDecrypt(std::string_view ciphertext, const AesKey& key, const AesKey& iv);

}  // namespace uv::crypto
