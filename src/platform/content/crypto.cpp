/*
 * Encrypts and decrypts byte strings in memory. Both public functions go through RunCipher, which
 * works on whole blocks with the library's padding switched off. Encryption pads a copy of the
 * text and then runs the cipher; decryption runs the cipher and then checks and strips the
 * padding.
 */
#include "platform/content/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace uv::crypto {
namespace {

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

// Leaves bytes empty, so partial output never travels with a failure.
CryptoResult Fail(std::string reason)
{
    return CryptoResult{false, {}, std::move(reason)};
}

// Runs the raw cipher over whole blocks; padding is handled by the callers so that the check on
// the way back is exactly ours.
bool RunCipher(bool encrypt, std::string_view in, const AesKey& key, const AesKey& iv, std::string& out)
{
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return false;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) !=
        1) {
        return false;
    }
    // With padding left on, OpenSSL would add a block of its own when encrypting and hold back the
    // last block to check it when decrypting.
    if (EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) return false;
    // One block to spare, since an update may write more than it was given when the context
    // already holds some bytes; the real length is set at the end.
    out.resize(in.size() + kAesBlockBytes);
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    const auto* src = reinterpret_cast<const unsigned char*>(in.data());
    std::size_t written = 0;
    std::size_t offset = 0;
    // EVP takes int lengths; feed large inputs in pieces that are whole blocks.
    constexpr std::size_t kPiece = std::size_t{1} << 30;
    while (offset < in.size()) {
        // The piece size is a multiple of 16 and fits an int. The context carries the chaining
        // from one call to the next, so 2.5 GiB goes in as 1, 1 and 0.5 GiB and still forms one
        // message.
        std::size_t piece = std::min(kPiece, in.size() - offset);
        int n = 0;
        if (EVP_CipherUpdate(ctx.get(), dst + written, &n, src + offset, static_cast<int>(piece)) != 1)
            return false;
        written += static_cast<std::size_t>(n);
        offset += piece;
    }
    int n = 0;
    // With padding off this adds no bytes, and it fails if the input did not end on a block
    // boundary.
    if (EVP_CipherFinal_ex(ctx.get(), dst + written, &n) != 1) return false;
    written += static_cast<std::size_t>(n);
    out.resize(written);
    return written == in.size();
}

}  // namespace

CryptoResult Aes128CbcEncrypt(std::string_view plaintext, const AesKey& key, const AesKey& iv)
{
    // Five bytes get 11 bytes of value 11; sixteen bytes get a whole extra block of 16s, so the
    // last byte is a pad count in every case.
    std::size_t pad = kAesBlockBytes - plaintext.size() % kAesBlockBytes;  // 1..16
    std::string padded;
    // Reserving the full size keeps the second append from reallocating, which would leave a copy
    // of the plaintext in freed memory that the wipe below does not reach.
    padded.reserve(plaintext.size() + pad);
    padded.append(plaintext);
    padded.append(pad, static_cast<char>(pad));
    CryptoResult result;
    if (!RunCipher(true, padded, key, iv, result.bytes)) {
        OPENSSL_cleanse(padded.data(), padded.size());
        return Fail("AES encryption failed");
    }
    OPENSSL_cleanse(padded.data(), padded.size());
    result.ok = true;
    return result;
}

CryptoResult Aes128CbcDecrypt(std::string_view ciphertext, const AesKey& key, const AesKey& iv)
{
    // Refusing empty input here is also what makes plain.back() valid further down.
    if (ciphertext.empty() || ciphertext.size() % kAesBlockBytes != 0) {
        return Fail("encrypted data of " + std::to_string(ciphertext.size()) +
                    " bytes is not a whole number of 16-byte blocks");
    }
    std::string plain;
    if (!RunCipher(false, ciphertext, key, iv, plain)) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return Fail("AES decryption failed");
    }
    auto pad = static_cast<unsigned char>(plain.back());
    // The range is checked before the loop uses it: plain has at least 16 bytes, so plain.size() -
    // pad cannot wrap.
    bool good = pad >= 1 && pad <= kAesBlockBytes;
    if (good) {
        for (std::size_t i = plain.size() - pad; i < plain.size(); ++i) {
            good = good && static_cast<unsigned char>(plain[i]) == pad;
        }
    }
    if (!good) {
        // The wrong key gives random-looking plaintext; it must not linger in memory.
        OPENSSL_cleanse(plain.data(), plain.size());
        return Fail("wrong key or damaged data (bad padding)");
    }
    // A text that was nothing but a full block of padding gives an empty string, which still
    // counts as success.
    plain.resize(plain.size() - pad);
    return CryptoResult{true, std::move(plain), {}};
}

}  // namespace uv::crypto
