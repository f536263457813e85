#pragma once

// The client's own popup codes. The error codes are shown followed by ": " and the game
// number; the information codes are shown alone.
namespace roulette::popup_codes {

inline constexpr const char* kSessionExpired = "501";
inline constexpr const char* kCommunicationError = "7002";
inline constexpr const char* kPlaceBetsError = "7003";
inline constexpr const char* kGameCancelled = "7005";
// The casino's balance after a game differs from the result and winnings shown.
inline constexpr const char* kBalanceMismatch = "7006";
inline constexpr const char* kLowBalance = "200";
inline constexpr const char* kIdlePause = "500";

}  // namespace roulette::popup_codes
