// AES-128-CBC with PKCS#7: the standard's test vector, every padding length, and the strict check
// of the padding on the way back.
#include "platform/content/crypto.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

namespace {

// Reads two digits per byte, so "2b7e" gives the bytes 0x2b and 0x7e. A single digit left over at
// the end is dropped.
std::string FromHex(std::string_view hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    }
    return out;
}

// Every decoded byte is copied without a length check, so the hex text must not hold more bytes
// than the key array. A shorter text leaves zeros at the end.
uv::crypto::AesKey Key(std::string_view hex)
{
    std::string bytes = FromHex(hex);
    uv::crypto::AesKey key{};
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

const uv::crypto::AesKey kKey = Key("2b3f4c92420bce57e3989dce43c2c7c5");
// The initialization vector shares the key's type because both are 16 bytes long in AES-128-CBC.
const uv::crypto::AesKey kIv = Key("009e604a6e419cd6a010ed980eea3d8a");

// Plain CBC over whole blocks, without any padding, to build ciphertexts with any final block.
std::string EncryptRaw(const std::string& blocks)
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, kKey.data(), kIv.data());
    // With padding left on, OpenSSL would hold back the last block for its own padding, and the
    // tests could not choose the final bytes themselves. With it off, whole blocks come out at the
    // size they went in, so no final call is needed. The input must be a multiple of 16 bytes.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    std::string out(blocks.size(), '\0');
    int n = 0;
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                      reinterpret_cast<const unsigned char*>(blocks.data()), static_cast<int>(blocks.size()));
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

std::string Padded(const std::string& plain)
{
    // The pad is 1 to 16 and never 0: 15 bytes get one byte of value 1, while 16 bytes get a
    // further block of sixteen 16s. That way the last byte can always be read as the pad length.
    std::size_t pad = 16 - plain.size() % 16;
    return plain + std::string(pad, static_cast<char>(pad));
}

TEST(Crypto, MatchesTheStandardCbcTestVector)
{
    // NIST SP 800-38A, F.2.1 CBC-AES128.Encrypt.
    const std::string plain = FromHex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const std::string cipher = FromHex(
        "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
        "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");
    uv::crypto::CryptoResult enc = uv::crypto::Aes128CbcEncrypt(plain, kKey, kIv);
    ASSERT_TRUE(enc.ok);
    ASSERT_EQ(enc.bytes.size(), 80u);  // a whole block of padding follows whole blocks
    // The published vector has no padding, so only the first four blocks are compared; the fifth
    // is the padding block.
    EXPECT_EQ(enc.bytes.substr(0, 64), cipher);
    uv::crypto::CryptoResult dec = uv::crypto::Aes128CbcDecrypt(enc.bytes, kKey, kIv);
    ASSERT_TRUE(dec.ok) << dec.reason;
    EXPECT_EQ(dec.bytes, plain);
}

TEST(Crypto, EveryLengthGetsPkcs7PaddingAndComesBack)
{
    // Lengths 0 to 33 cover the empty text and both sides of the block boundaries at 16 and 32,
    // where the pad jumps from 1 to 16.
    for (std::size_t n = 0; n <= 33; ++n) {
        SCOPED_TRACE(n);
        std::string plain(n, '\0');
        for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<char>('a' + i % 26);
        uv::crypto::CryptoResult enc = uv::crypto::Aes128CbcEncrypt(plain, kKey, kIv);
        ASSERT_TRUE(enc.ok);
        // The expected bytes come from this file's own padding and a direct OpenSSL call. A round
        // trip alone would not notice a mistake that encryption and decryption share.
        EXPECT_EQ(enc.bytes, EncryptRaw(Padded(plain)));
        uv::crypto::CryptoResult dec = uv::crypto::Aes128CbcDecrypt(enc.bytes, kKey, kIv);
        ASSERT_TRUE(dec.ok) << dec.reason;
        EXPECT_EQ(dec.bytes, plain);
    }
}

TEST(Crypto, DecryptChecksLengthAndPaddingStrictly)
{
    // One byte short of a block, so the single byte a case appends becomes the last one, which
    // decryption reads as the pad length.
    const std::string data15(15, 'a');
    struct Case {
        const char* name;
        std::string ciphertext;
        bool ok;
        std::string plain;  // when ok
        const char* reason;
    };
    // In "pad bytes differ" the last byte claims three bytes of padding but the first of those
    // three is 2, so looking at the last byte alone is not enough. "pad 16 over data" claims the
    // whole block, though 15 of its bytes are data.
    const std::vector<Case> cases = {
        {"pad value 1", EncryptRaw(data15 + "\x01"), true, data15, ""},
        {"a whole block of padding", EncryptRaw(std::string(16, 'b') + std::string(16, '\x10')), true,
         std::string(16, 'b'), ""},
        {"pad value 0", EncryptRaw(data15 + std::string(1, '\0')), false, "", "bad padding"},
        {"pad value 17", EncryptRaw(data15 + "\x11"), false, "", "bad padding"},
        {"pad bytes differ", EncryptRaw(std::string(13, 'a') + "\x02\x03\x03"), false, "", "bad padding"},
        {"pad 16 over data", EncryptRaw(data15 + "\x10"), false, "", "bad padding"},
        {"empty", "", false, "", "not a whole number of 16-byte blocks"},
        {"15 bytes", std::string(15, 'x'), false, "", "not a whole number of 16-byte blocks"},
        {"17 bytes", EncryptRaw(data15 + "\x01") + "x", false, "", "not a whole number of 16-byte blocks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uv::crypto::CryptoResult dec = uv::crypto::Aes128CbcDecrypt(c.ciphertext, kKey, kIv);
        EXPECT_EQ(dec.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(dec.bytes, c.plain);
        } else {
            // A failed decryption must hand back no bytes at all, not the part decoded before the
            // padding was found bad.
            EXPECT_TRUE(dec.bytes.empty());
            EXPECT_NE(dec.reason.find(c.reason), std::string::npos) << dec.reason;
        }
    }
}

}  // namespace
