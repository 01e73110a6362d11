/*
 * Turns save text into ciphertext and back with a key derived from a key text. The overloads
 * without a key text fetch it from the current preferences on each call and pass it on, so a
 * changed setting applies from the next call. Both directions derive the key through the same
 * KeyGenerator, which is what lets one read the other's output; a change there makes existing
 * files unreadable.
 */
#include "save/Encryption.h"

#include <algorithm>

#include "save/JsonText.h"
#include "save/SaveDataPreferences.h"

namespace Corvanel::Save {

uv::crypto::AesKey Encryption::KeyGenerator()
{
    return KeyGenerator(SaveDataPreferences::current().EncryptionKey);
}

uv::crypto::AesKey Encryption::KeyGenerator(std::string_view keyText)
{
    uv::crypto::AesKey key{};  // the padding characters are NUL
    std::size_t count = 0;
    while (!keyText.empty() && count < key.size()) {
        // A byte that does not start a well-formed character counts as one character of its own.
        std::size_t n = std::max<std::size_t>(JsonText::Utf8SequenceLength(keyText), 1);
        auto first = static_cast<unsigned char>(keyText[0]);
        // Key text "é1" gives '?', '1' and fourteen NULs: the two bytes of "é" are one character
        // and fill one key byte.
        key[count++] = n == 1 && first < 0x80 ? first : std::uint8_t{'?'};
        keyText.remove_prefix(n);
    }
    return key;
}

Result<std::string> Encryption::EncryptData(std::string_view text)
{
    return EncryptData(text, SaveDataPreferences::current().EncryptionKey);
}

Result<std::string> Encryption::EncryptData(std::string_view text, std::string_view keyText)
{
    const uv::crypto::AesKey key = KeyGenerator(keyText);
    std::string plain;
    plain.reserve(text.size() + 1);
    plain.append(text);
    plain += '\n';
    // The second key argument is the initialisation vector; DecryptData has to pass the same one.
    uv::crypto::CryptoResult result = uv::crypto::Aes128CbcEncrypt(plain, key, key);
    if (!result) return Result<std::string>::Error(result.reason);
    return std::move(result.bytes);
}

Result<std::string> Encryption::DecryptData(std::string_view bytes)
{
    return DecryptData(bytes, SaveDataPreferences::current().EncryptionKey);
}

Result<std::string> Encryption::DecryptData(std::string_view bytes, std::string_view keyText)
{
    const uv::crypto::AesKey key = KeyGenerator(keyText);
    // A wrong key usually fails at the padding but can pass by chance, so success does not prove
    // the key right.
    uv::crypto::CryptoResult result = uv::crypto::Aes128CbcDecrypt(bytes, key, key);
    if (!result) return Result<std::string>::Error(result.reason);
    return std::move(result.bytes);
}

}  // namespace Corvanel::Save
