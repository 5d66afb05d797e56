#pragma once
// The battle's tuning values, read from assets/balance.json.
//
//   BalanceSettings::LoadDefault()          AssetPath("balance.json")
//   BalanceSettings::LoadFile(path, &errs)  one file
//   BalanceSettings::FromJson(doc, source)  an already parsed document
//
// Contract: loading never fails. A missing or unreadable file, a wrong type or a value out of range is
// logged as one error naming the file and the field (and appended to `errors` when given), and that value
// keeps its default; every other value of the file is still used. A field the file leaves out keeps its
// default silently. The defaults below give a playable battle on their own.
//
// Plain data: the long-lived battle settings manager holds one of these; the boards, lanes and spawners
// read it when they are set up.
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace qv {

inline constexpr std::string_view kBalanceFile = "balance.json";

struct BalanceSettings {
  // ---- battle balance ("balance" section) ----
  int EnergyStart = 10;       // moves a board starts with
  int EnergyStage = 5;        // energy of a wave end, before the win / lose extras
  int EnemyHPRatio = 10;      // health of a common or special enemy per wave number
  int EnemyHPBossRatio = 60;  // health of a boss per wave number
  int EnemySpeed = 3;         // walking speed of the enemy templates, world units per second
  float EnemyRespawn = 1.0f;  // seconds between two enemies of a wave
  int EnemyPerWave = 10;      // enemies of one wave

  // ---- the board ("board" section) ----
  float moveSpeed = 50.0f;                         // block speed, world units per second
  std::array<int, 3> heroAppearRate = {4, 8, 16};  // weight of one deck hero, by rarity (legendary first)
  // Block colour by log2 of the number (index 1 = 2, 2 = 4, ...; index 0 is used for 1 and wraps).
  std::vector<Color> blockColors = DefaultBlockColors();
  std::array<Color, 2> textColors = {Color::FromRGBA8(0x77, 0x6e, 0x65), Color::FromRGBA8(0xf9, 0xf6, 0xf2)};

  static BalanceSettings LoadDefault(std::vector<std::string>* errors = nullptr);
  static BalanceSettings LoadFile(const std::string& path, std::vector<std::string>* errors = nullptr);
  static BalanceSettings FromJson(const nlohmann::json& doc, std::string_view source,
                                  std::vector<std::string>* errors = nullptr);

  static std::vector<Color> DefaultBlockColors();
};

// "#rrggbb" or "#rrggbbaa" -> colour; false for anything else.
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace qv
