#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/asset.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The clip table, loaded from "Configs/AudioClipData": the menu and riding music, the
// effects played by name, and the lists the bike, the rider and the manager draw from.
//
// The document lists every clip once ("clips": name and file under "folder") and then
// names its members in each list. A clip whose file is missing is logged and left out of
// every list, so a half-generated sound set still starts.
class AudioClipData final : public engine::Asset {
 public:
  static constexpr std::string_view kResourcePath = "Configs/AudioClipData";

  engine::AudioClipPtr _MainSceneBgm;
  std::vector<engine::AudioClipPtr> _GameSceneBgm;
  // Named effects: each clip's own asset name is the name it is played by.
  std::vector<engine::AudioClipPtr> audioClips;
  // Not read by the manager, which looks the jingle up by name.
  engine::AudioClipPtr _CoinCounting;
  std::vector<engine::AudioClipPtr> _Dead_Male;
  std::vector<engine::AudioClipPtr> _Dead_Female;
  std::vector<engine::AudioClipPtr> _Flip_Male;
  std::vector<engine::AudioClipPtr> _Flip_Female;
  std::vector<engine::AudioClipPtr> _Fly_Male;
  std::vector<engine::AudioClipPtr> _Fly_Female;
  std::vector<engine::AudioClipPtr> _Grass;
  std::vector<engine::AudioClipPtr> _Snow;
  std::vector<engine::AudioClipPtr> _Sand;
  std::vector<engine::AudioClipPtr> _Volcanic;
  std::vector<engine::AudioClipPtr> _Beach;
  std::vector<engine::AudioClipPtr> _Wood_Touch;
  std::vector<engine::AudioClipPtr> _Matel_Touch;
  std::vector<engine::AudioClipPtr> _GasUP;
  std::vector<engine::AudioClipPtr> _EngineUP;
  std::vector<engine::AudioClipPtr> _Drive;
  std::vector<engine::AudioClipPtr> _Idle;
  std::vector<engine::AudioClipPtr> _Brake;
  // The manager's by-index list. It has no editor here, so the document carries it; a
  // missing entry stays null so the indexes after it keep their meaning.
  std::vector<engine::AudioClipPtr> clipList;

  // One element of the list, uniformly at random; null for an empty list.
  engine::AudioClipPtr GetGameSceneBgm() const;
  engine::AudioClipPtr Get_Dead_Male() const;
  engine::AudioClipPtr Get_Flip_Male() const;
  engine::AudioClipPtr Get_Fly_Male() const;
  engine::AudioClipPtr Get_Dead_Female() const;
  engine::AudioClipPtr Get_Flip_Female() const;
  engine::AudioClipPtr Get_Fly_Female() const;
  engine::AudioClipPtr Get_Grass() const;
  engine::AudioClipPtr Get_Snow() const;
  engine::AudioClipPtr Get_Sand() const;
  engine::AudioClipPtr Get_Volcanic() const;
  engine::AudioClipPtr Get_Beach() const;
  engine::AudioClipPtr Get_Wood_Touch() const;
  engine::AudioClipPtr Get_Matel_Touch() const;
  engine::AudioClipPtr Get_GasUP() const;
  engine::AudioClipPtr Get_EngineUP() const;
  engine::AudioClipPtr Get_Drive() const;
  engine::AudioClipPtr Get_Idle() const;
  engine::AudioClipPtr Get_Brake() const;

  // Builds the table from the document's text, resolving each clip through
  // Resources::Load<AudioClip>("<folder>/<file without .wav>"). `source` names the
  // document in the log. Null (and an error) when the text is not a clip table.
  static std::shared_ptr<AudioClipData> FromJson(std::string_view text, std::string_view source);

  // Reads the document behind a resource path ("Configs/AudioClipData" → the .json file
  // under the resources folder). Null when it is missing or unreadable.
  static std::shared_ptr<AudioClipData> LoadDocument(const std::string& resourcePath);
};
