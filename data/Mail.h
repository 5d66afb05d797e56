#pragma once
// One inbox message under users/<uid>/inbox/mails/<push>. The game writes only the welcome mail; the
// operators write the others in the same shape (see RecordJson.h for the JSON form).
#include <cstdint>
#include <string>

#include "heroes/GameEnums.h"

namespace qv {

class Mail {
 public:
  MailType type = MailType::Notice;
  std::string titleText;
  std::string mainText;
  std::int32_t attachment = 0;  // moonstones; 0 for none

  Mail() = default;
  Mail(MailType mType, std::string letterTitle, std::string letterContent, std::int32_t nMS)
      : type(mType), titleText(std::move(letterTitle)), mainText(std::move(letterContent)), attachment(nMS) {}

  // A claimed mail is disposed in memory before its removal completes; never stored.
  bool IsDisposed() const { return disposed_; }
  void Dispose() { disposed_ = true; }

 private:
  bool disposed_ = false;
};

inline constexpr std::string_view kWelcomeMailTitle = "Welcome Reward";
inline constexpr std::string_view kWelcomeMailText = "Thank you for download Quorvane.";
inline constexpr std::int32_t kWelcomeMailMoonstones = 500;

}  // namespace qv
