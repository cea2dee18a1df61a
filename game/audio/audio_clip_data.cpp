/*
 * Turns the clip table's JSON into an AudioClipData and draws random clips from its lists.
 * LoadDocument reads the file and passes its text to FromJson, which parses it and lets ReadTable
 * build the result. There a TableReader first loads the declared clips through Resources, then
 * resolves the names in the lists against what it loaded, so the clip pass has to come first. A
 * bad entry costs a warning and is skipped; a document without a usable shape gives null. The
 * random getters all go through Pick.
 */
#include "game/audio/audio_clip_data.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/json_text.h"
#include "engine/platform/resources.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>

namespace {

using engine::AudioClipPtr;
using Json = nlohmann::json;

// Draws anew on each call, so two calls may give different clips. The size itself is passed as the
// upper bound, which relies on Range leaving it out: three clips give index 0, 1 or 2. The empty
// check has to come first, since no index is valid then.
AudioClipPtr Pick(const std::vector<AudioClipPtr>& list) {
  if (list.empty()) return nullptr;
  return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

// "SFX/SFX_Cheer.wav" under "Audio" → "Audio/SFX/SFX_Cheer": resource paths carry no extension.
std::string ClipResourcePath(const std::string& folder, std::string file) {
  const size_t slash = file.rfind('/');
  const size_t dot = file.rfind('.');
  // The dot counts as an extension only after the last slash, so "v1.2/horn" keeps its name whole,
  // while "SFX/a.b.wav" loses just ".wav".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) file.erase(dot);
  return folder.empty() ? file : folder + "/" + file;
}

struct ListField {
  const char* key;
  std::vector<AudioClipPtr> AudioClipData::*list;
};

// Maps each JSON key to the member it fills, so a new list needs a row here to be read. clipList
// has no row because it is the one list that keeps its holes.
const ListField kListFields[] = {
    {"_GameSceneBgm", &AudioClipData::_GameSceneBgm}, {"audioClips", &AudioClipData::audioClips},
    {"_Dead_Male", &AudioClipData::_Dead_Male},       {"_Dead_Female", &AudioClipData::_Dead_Female},
    {"_Flip_Male", &AudioClipData::_Flip_Male},       {"_Flip_Female", &AudioClipData::_Flip_Female},
    {"_Fly_Male", &AudioClipData::_Fly_Male},         {"_Fly_Female", &AudioClipData::_Fly_Female},
    {"_Grass", &AudioClipData::_Grass},               {"_Snow", &AudioClipData::_Snow},
    {"_Sand", &AudioClipData::_Sand},                 {"_Volcanic", &AudioClipData::_Volcanic},
    {"_Beach", &AudioClipData::_Beach},               {"_Wood_Touch", &AudioClipData::_Wood_Touch},
    {"_Matel_Touch", &AudioClipData::_Matel_Touch},   {"_GasUP", &AudioClipData::_GasUP},
    {"_EngineUP", &AudioClipData::_EngineUP},         {"_Drive", &AudioClipData::_Drive},
    {"_Idle", &AudioClipData::_Idle},                 {"_Brake", &AudioClipData::_Brake},
};

struct SingleField {
  const char* key;
  AudioClipPtr AudioClipData::*clip;
};

const SingleField kSingleFields[] = {
    {"_MainSceneBgm", &AudioClipData::_MainSceneBgm},
    {"_CoinCounting", &AudioClipData::_CoinCounting},
};

// Holds the clips of one document while its lists are resolved. ReadClips must run before Single,
// List or Member, which find nothing in an empty declared_.
class TableReader {
 public:
  explicit TableReader(std::string source) : source_(std::move(source)) {}

  // The caller must have checked that "clips" is an array: operator[] on a const object needs the
  // key to exist.
  void ReadClips(const Json& doc) {
    const std::string folder = doc.contains("folder") && doc["folder"].is_string() ? doc["folder"].get<std::string>()
                                                                                   : std::string("Audio");
    for (const Json& entry : doc["clips"]) {
      if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("file") ||
          !entry["file"].is_string()) {
        engine::Log::Warningf("AudioClipData {}: a clip entry without a name and a file is ignored", source_);
        continue;
      }
      const std::string name = entry["name"].get<std::string>();
      // A name counts as taken even if its file failed to load, so a second entry cannot stand in
      // for a missing first one.
      if (declared_.count(name)) {
        engine::Log::Warningf("AudioClipData {}: clip \"{}\" is listed twice; the first entry is kept", source_, name);
        continue;
      }
      const std::string path = ClipResourcePath(folder, entry["file"].get<std::string>());
      AudioClipPtr clip = engine::Resources::Load<engine::AudioClip>(path);
      // Null is stored too: Member can then tell a clip whose file is missing, already reported,
      // from a name never declared, which gets its own warning.
      declared_[name] = clip;
      if (!clip) {
        engine::Log::Warningf("AudioClipData {}: clip \"{}\" ({}) could not be loaded and is left out", source_, name,
                              path);
      } else if (clip->name != name) {
        // Lists in the document still find the clip by its declared name, while MusicManager looks
        // it up by the clip's own.
        engine::Log::Warningf("AudioClipData {}: clip \"{}\" loads as \"{}\" and is played under that name", source_,
                              name, clip->name);
      }
    }
  }

  // A member of a list: the clip, or null (already reported when its file is missing).
  AudioClipPtr Member(const Json& value, const char* key) {
    if (!value.is_string()) {
      engine::Log::Warningf("AudioClipData {}: a member of {} is not a clip name", source_, key);
      return nullptr;
    }
    const std::string name = value.get<std::string>();
    auto it = declared_.find(name);
    if (it == declared_.end()) {
      engine::Log::Warningf("AudioClipData {}: {} names \"{}\", which is not among the clips", source_, key, name);
      return nullptr;
    }
    return it->second;
  }

  // Resolves a list in document order; a missing key gives an empty one and a lone value counts as
  // a list of one. With names A, B, C and B's file missing, the result is A, C, or A, null, C with
  // keepHoles.
  std::vector<AudioClipPtr> List(const Json& doc, const char* key, bool keepHoles) {
    std::vector<AudioClipPtr> out;
    if (!doc.contains(key)) return out;
    const Json& value = doc[key];
    if (!value.is_array()) {
      if (AudioClipPtr c = Member(value, key); c || keepHoles) out.push_back(std::move(c));
      return out;
    }
    for (const Json& member : value) {
      if (AudioClipPtr c = Member(member, key); c || keepHoles) out.push_back(std::move(c));
    }
    return out;
  }

  AudioClipPtr Single(const Json& doc, const char* key) {
    if (!doc.contains(key)) return nullptr;
    const Json& value = doc[key];
    // Of an array only the front member is tried; if that gives null, the later ones are not.
    if (value.is_array()) return value.empty() ? nullptr : Member(value.front(), key);
    return Member(value, key);
  }

 private:
  std::string source_;
  std::map<std::string, AudioClipPtr> declared_;
};

// The table of a parsed document; null (logged) when it has no clip list.
std::shared_ptr<AudioClipData> ReadTable(const Json& doc, const std::string& src) {
  if (!doc.contains("clips") || !doc["clips"].is_array()) {
    engine::Log::Errorf("AudioClipData {}: no \"clips\" list", src);
    return nullptr;
  }
  TableReader reader(src);
  reader.ReadClips(doc);

  auto table = std::make_shared<AudioClipData>();
  for (const SingleField& f : kSingleFields) table.get()->*f.clip = reader.Single(doc, f.key);
  for (const ListField& f : kListFields) table.get()->*f.list = reader.List(doc, f.key, /*keepHoles=*/false);
  // Positions matter here, as MusicManager::ClipAt reads this list by index: dropping a hole would
  // shift each later clip down by one.
  table->clipList = reader.List(doc, "clipList", /*keepHoles=*/true);
  return table;
}

}  // namespace

AudioClipPtr AudioClipData::GetGameSceneBgm() const { return Pick(_GameSceneBgm); }
AudioClipPtr AudioClipData::Get_Dead_Male() const { return Pick(_Dead_Male); }
AudioClipPtr AudioClipData::Get_Flip_Male() const { return Pick(_Flip_Male); }
AudioClipPtr AudioClipData::Get_Fly_Male() const { return Pick(_Fly_Male); }
AudioClipPtr AudioClipData::Get_Dead_Female() const { return Pick(_Dead_Female); }
AudioClipPtr AudioClipData::Get_Flip_Female() const { return Pick(_Flip_Female); }
AudioClipPtr AudioClipData::Get_Fly_Female() const { return Pick(_Fly_Female); }
AudioClipPtr AudioClipData::Get_Grass() const { return Pick(_Grass); }
AudioClipPtr AudioClipData::Get_Snow() const { return Pick(_Snow); }
AudioClipPtr AudioClipData::Get_Sand() const { return Pick(_Sand); }
AudioClipPtr AudioClipData::Get_Volcanic() const { return Pick(_Volcanic); }
AudioClipPtr AudioClipData::Get_Beach() const { return Pick(_Beach); }
AudioClipPtr AudioClipData::Get_Wood_Touch() const { return Pick(_Wood_Touch); }
AudioClipPtr AudioClipData::Get_Matel_Touch() const { return Pick(_Matel_Touch); }
AudioClipPtr AudioClipData::Get_GasUP() const { return Pick(_GasUP); }
AudioClipPtr AudioClipData::Get_EngineUP() const { return Pick(_EngineUP); }
AudioClipPtr AudioClipData::Get_Drive() const { return Pick(_Drive); }
AudioClipPtr AudioClipData::Get_Idle() const { return Pick(_Idle); }
AudioClipPtr AudioClipData::Get_Brake() const { return Pick(_Brake); }

std::shared_ptr<AudioClipData> AudioClipData::FromJson(std::string_view text, std::string_view source) {
  const std::string src(source);
  engine::JsonTextOptions options;
  options.comments = false;
  Json doc;
  engine::JsonTextError problem;
  const bool parsed = engine::ParseJsonText(text, options, doc, problem);
  if (!parsed) {
    // A syntax error carries its line and column; numbers and nesting say where they are.
    const std::string place = problem.kind == engine::JsonTextError::Kind::Syntax ? "" : engine::DescribeJsonPlace(problem);
    engine::Log::Errorf("AudioClipData {}: {}{}", src, place.empty() ? "" : place + ": ", problem.message);
  }
  // A failed parse logs twice, first the cause and then this general line. Valid JSON such as [1]
  // gets this line alone.
  if (!parsed || !doc.is_object()) {
    engine::Log::Errorf("AudioClipData {}: not a JSON object", src);
    return nullptr;
  }
  try {
    return ReadTable(doc, src);
  } catch (const Json::exception& e) {
    // Every value's type is checked before it is taken; this only keeps a surprise from the
    // library out of the game.
    engine::Log::Errorf("AudioClipData {}: {}", src, engine::CleanJsonMessage(e.what()));
    return nullptr;
  }
}

std::shared_ptr<AudioClipData> AudioClipData::LoadDocument(const std::string& resourcePath) {
  std::string text;
  if (!engine::Resources::ReadFile(resourcePath, {".json"}, text)) return nullptr;
  return FromJson(text, resourcePath);
}
