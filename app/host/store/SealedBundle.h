#pragma once
// A store bundle as it travels and rests on disk: encrypted with the store's
// content key (XChaCha20-Poly1305, the template id as associated data) and
// signed with the store's Ed25519 key over everything before and after the
// signature, so a flipped byte, another signer or a bundle moved to another id
// is refused before anything is decrypted.
//
//   "PRSEAL01" | signature (64) | nonce (24) | ciphertext with its tag
//
// The signed message is the magic, the id's length (4 bytes, little end first),
// the id, the nonce and the ciphertext.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pulsereel::store {

using SignPublicKey = std::array<std::uint8_t, 32>;
using SignSecretKey = std::array<std::uint8_t, 64>;
using ContentKey = std::array<std::uint8_t, 32>;

inline constexpr std::string_view kSealMagic = "PRSEAL01";
inline constexpr std::size_t kSealOverhead = 8 + 64 + 24 + 16;

/// The sealed form of `plain` for template `id`.
std::vector<std::uint8_t> Seal(std::span<const std::uint8_t> plain, std::string_view id, const SignSecretKey& signer,
                               const ContentKey& key);

/// Empty when `sealed` is a bundle for `id` signed by `signer`; otherwise why not.
std::string VerifySeal(std::span<const std::uint8_t> sealed, std::string_view id, const SignPublicKey& signer);

struct Opened {
    std::vector<std::uint8_t> plain;
    std::string error;  ///< empty on success
};

/// Verifies, then decrypts.
Opened OpenSeal(std::span<const std::uint8_t> sealed, std::string_view id, const SignPublicKey& signer, const ContentKey& key);

/// Keys as text: lower-case hex. False when the text is not exactly one key.
bool KeyFromHex(std::string_view hex, std::span<std::uint8_t> key);
std::string KeyToHex(std::span<const std::uint8_t> key);

/// A new signing key pair and content key (libsodium's random source).
void MakeKeys(SignPublicKey& publicKey, SignSecretKey& secretKey, ContentKey& contentKey);

}  // namespace pulsereel::store
