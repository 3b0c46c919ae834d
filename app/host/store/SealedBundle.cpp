/*
 * Packs bytes into an encrypted, signed bundle and opens them again with libsodium. Seal lays out
 * the buffer, encrypts into it and signs last, because the signature covers the ciphertext;
 * OpenSeal goes the other way and calls VerifySeal before it decrypts. Both directions feed the
 * signature through HashSigned, which keeps signer and verifier agreed on the message. The bundle
 * does not contain the id, so whoever opens it must supply the one it was sealed with. Keys are
 * raw byte arrays here, and hex text when they are stored.
 */
#include "app/host/store/SealedBundle.h"

#include <cstring>
#include <stdexcept>

#include <sodium.h>

namespace pulsereel::store {
namespace {

constexpr std::size_t kMagicBytes = 8;
constexpr std::size_t kSignatureBytes = crypto_sign_BYTES;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kHeaderBytes = kMagicBytes + kSignatureBytes + kNonceBytes;
// The header gives the overhead as plain numbers, 112 in sum; the build stops here if libsodium's
// sizes disagree.
static_assert(kSealOverhead == kHeaderBytes + crypto_aead_xchacha20poly1305_ietf_ABYTES);

void EnsureSodium() {
    // sodium_init may be called again and again: it returns 1 when the library is already up, and
    // only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

/// Feeds the signed message (everything but the signature) to a signing state.
void HashSigned(crypto_sign_state& state, std::span<const std::uint8_t> sealed, std::string_view id) {
    const std::uint32_t length = static_cast<std::uint32_t>(id.size());
    // The length fixes where the id ends and the nonce begins, so bytes cannot move from one to
    // the other and still give the same message. Shifting makes the order the same on every
    // machine: the id "101" gives 3, 0, 0, 0.
    const std::uint8_t lengthBytes[4] = {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                                         static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
    crypto_sign_init(&state);
    crypto_sign_update(&state, sealed.data(), kMagicBytes);
    crypto_sign_update(&state, lengthBytes, sizeof lengthBytes);
    crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(id.data()), id.size());
    // Goes on behind the signature, at byte 72, since a signature cannot cover itself. `sealed`
    // must hold at least the header or the subtraction wraps; VerifySeal tests the size before it
    // comes here.
    crypto_sign_update(&state, sealed.data() + kMagicBytes + kSignatureBytes, sealed.size() - kMagicBytes - kSignatureBytes);
}

}  // namespace

std::vector<std::uint8_t> Seal(std::span<const std::uint8_t> plain, std::string_view id, const SignSecretKey& signer,
                               const ContentKey& key) {
    EnsureSodium();
    std::vector<std::uint8_t> sealed(kSealOverhead + plain.size());
    std::memcpy(sealed.data(), kSealMagic.data(), kMagicBytes);
    std::uint8_t* nonce = sealed.data() + kMagicBytes + kSignatureBytes;
    // A fresh nonce for each bundle, as one content key serves them all; 24 random bytes are
    // enough to make a repeat negligible.
    randombytes_buf(nonce, kNonceBytes);
    unsigned long long written = 0;
    // The ciphertext and its 16-byte tag land right behind the nonce and fill the buffer to its
    // end.
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonceBytes, &written, plain.data(), plain.size(),
                                               reinterpret_cast<const unsigned char*>(id.data()), id.size(), nullptr,
                                               nonce, key.data());
    crypto_sign_state state;
    HashSigned(state, sealed, id);
    crypto_sign_final_create(&state, sealed.data() + kMagicBytes, nullptr, signer.data());
    return sealed;
}

std::string VerifySeal(std::span<const std::uint8_t> sealed, std::string_view id, const SignPublicKey& signer) {
    EnsureSodium();
    // Comes first because everything after it reads at fixed offsets. Sealing empty input gives
    // exactly 112 bytes, which still passes.
    if (sealed.size() < kSealOverhead) return "too short to be a store bundle";
    if (std::memcmp(sealed.data(), kSealMagic.data(), kMagicBytes) != 0) return "not a store bundle";
    crypto_sign_state state;
    HashSigned(state, sealed, id);
    std::array<std::uint8_t, kSignatureBytes> signature;
    std::memcpy(signature.data(), sealed.data() + kMagicBytes, kSignatureBytes);
    if (crypto_sign_final_verify(&state, signature.data(), signer.data()) != 0)
        return "the signature does not match the store's key";
    return {};
}

Opened OpenSeal(std::span<const std::uint8_t> sealed, std::string_view id, const SignPublicKey& signer, const ContentKey& key) {
    Opened opened;
    opened.error = VerifySeal(sealed, id, signer);
    if (!opened.error.empty()) return opened;
    const std::uint8_t* nonce = sealed.data() + kMagicBytes + kSignatureBytes;
    // Counts the tag: a bundle of 1000 bytes has 904 here and 888 of plain text. VerifySeal has
    // made sure of 112 bytes, so neither subtraction wraps.
    const std::size_t cipherBytes = sealed.size() - kHeaderBytes;
    opened.plain.resize(cipherBytes - crypto_aead_xchacha20poly1305_ietf_ABYTES);
    unsigned long long written = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(opened.plain.data(), &written, nullptr, nonce + kNonceBytes, cipherBytes,
                                                   reinterpret_cast<const unsigned char*>(id.data()), id.size(), nonce,
                                                   key.data()) != 0) {
        // The buffer was sized before decrypting; emptying it leaves the caller nothing to mistake
        // for content.
        opened.plain.clear();
        opened.error = "the bundle does not decrypt with the store's content key";
    }
    return opened;
}

bool KeyFromHex(std::string_view hex, std::span<std::uint8_t> key) {
    EnsureSodium();
    std::size_t written = 0;
    const char* end = nullptr;
    // Given an `end` pointer, sodium_hex2bin stops at the first character that is not hex without
    // failing, so all three tests are needed. For a 32-byte key, 62 digits fail on `written`, and
    // 64 digits with a newline fail on `end`; callers trim first.
    return sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &written, &end) == 0 &&
           written == key.size() && end == hex.data() + hex.size();
}

std::string KeyToHex(std::span<const std::uint8_t> key) {
    // sodium_bin2hex also writes a terminating zero: 32 bytes need room for 65 characters, and 64
    // remain once it is popped.
    std::string hex(key.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), key.data(), key.size());
    hex.pop_back();
    return hex;
}

void MakeKeys(SignPublicKey& publicKey, SignSecretKey& secretKey, ContentKey& contentKey) {
    EnsureSodium();
    crypto_sign_keypair(publicKey.data(), secretKey.data());
    crypto_aead_xchacha20poly1305_ietf_keygen(contentKey.data());
}

}  // namespace pulsereel::store
