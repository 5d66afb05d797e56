#pragma once
// The description of one battle, and one line of its rewards. Plain values, copied freely.
//
//   GameInfo(type, play, mode)                     difficulty 1, stage 0, title = the type's name,
//                                                  no exploration group
//   GameInfo(type, play, mode, stage, title, group, difficulty)
#include <cstdint>
#include <string>

#include "heroes/GameEnums.h"

namespace qv {

struct GameInfo {
  bool bDisposed = false;
  GameType gameType = GameType::Ranked;
  PlayType playType = PlayType::PVP;
  GameMode gameMode = GameMode::Standard;
  float difficulty = 1.0f;  // attack speed factor of the opponent's heroes
  std::int32_t stage = 0;   // exploration stage, 0 in other battles
  std::string title;        // shown for the battle; a bot opponent's name
  ExploreGroup exploreGroup = ExploreGroup::None;

  GameInfo() : GameInfo(GameType::Ranked, PlayType::PVP, GameMode::Standard) {}
  GameInfo(GameType type, PlayType play, GameMode mode)
      : gameType(type), playType(play), gameMode(mode), title(EnumName(type)) {}
  GameInfo(GameType type, PlayType play, GameMode mode, std::int32_t stage, std::string title,
           ExploreGroup group, float difficulty)
      : gameType(type),
        playType(play),
        gameMode(mode),
        difficulty(difficulty),
        stage(stage),
        title(std::move(title)),
        exploreGroup(group) {}
  void Dispose() { bDisposed = true; }
};

struct GameReward {
  bool bDisposed = false;
  RewardType rewardType = RewardType::None;
  std::int32_t rewardValue = 0;

  GameReward() = default;
  GameReward(RewardType type, std::int32_t value) : rewardType(type), rewardValue(value) {}
  void Dispose() { bDisposed = true; }
};

}  // namespace qv
