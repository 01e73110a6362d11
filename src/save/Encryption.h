#pragma once
// Encryption of the save file: AES-128 in CBC mode with PKCS#7 padding. The 16 key bytes are made
// from a key text and serve as the initialisation vector as well; the file holds only the
// ciphertext (no header, no length, no separate IV). The plaintext is the file's JSON text followed
// by one line feed, in UTF-8 without a byte-order mark.
//
// The forms without a key text use the key of SaveDataPreferences::current(); the save file uses
// only those. Neither the key nor decrypted text ever goes to the log.
#include <string>
#include <string_view>

#include "platform/content/crypto.h"
#include "save/Result.h"

namespace Corvanel::Save {

class Encryption {
public:
    Encryption() = delete;

    /// Key bytes from the settings' key text.
    static uv::crypto::AesKey KeyGenerator();
    /// Key bytes from `keyText`: its first 16 characters, padded with NUL characters to 16, each
    /// character one byte: ASCII characters as themselves, any other character as "?" (0x3F).
    static uv::crypto::AesKey KeyGenerator(std::string_view keyText);

    /// Encrypts `text` followed by one line feed.
    static Result<std::string> EncryptData(std::string_view text);
    static Result<std::string> EncryptData(std::string_view text, std::string_view keyText);

    /// Decrypts to the text, with its final line feed.
    static Result<std::string> DecryptData(std::string_view bytes);
    static Result<std::string> DecryptData(std::string_view bytes, std::string_view keyText);
};

}  // namespace Corvanel::Save
